/* Prints what the C compiler makes of the packed layout: one line per member
 * ("struct member offset size"), per structure ("struct sizeof size") and per leaf of the
 * config instance ("path offset size", the path written as the symbol names are). */
#include <stddef.h>
#include <stdio.h>

#pragma pack(push, 1)
#include "layout.h"
#pragma pack(pop)

/* The operand of sizeof is not evaluated, so the null pointer is never read through. With packing,
   flow follows two bytes of opening_time and four of trim, which prints "inj_t flow 6 4". */
#define MEMBER(s, m) \
    printf("%s %s %zu %zu\n", #s, #m, offsetof(struct s, m), sizeof(((struct s*)0)->m))
#define SIZE(s) printf("%s sizeof %zu\n", #s, sizeof(struct s))

/* Serves for its addresses, not its contents. Two elements are needed so that the paths of
   config[1] show offsets past a whole config_t. */
static struct config_t cfg[2];

/* Offsets count from the start of the array, not of the element, so those of config[1] include
   sizeof(struct config_t). The pointer is to volatile because checksum is a volatile member. */
static void leaf(const char* path, const volatile void* at, size_t size)
{
    printf("%s %zu %zu\n", path, (size_t)((const volatile char*)at - (const char*)cfg), size);
}

/* Extends the given prefix with one member name at a time, so the same code serves injector and
   both staged entries. */
static void injector(const char* prefix, const struct inj_t* inj)
{
    char path[128];
    snprintf(path, sizeof path, "%s@opening_time", prefix);
    leaf(path, &inj->opening_time, sizeof inj->opening_time);
    snprintf(path, sizeof path, "%s@trim", prefix);
    leaf(path, inj->trim, sizeof inj->trim);
    snprintf(path, sizeof path, "%s@flow", prefix);
    leaf(path, &inj->flow, sizeof inj->flow);
}

int main(void)
{
    MEMBER(inj_t, opening_time);
    MEMBER(inj_t, trim);
    MEMBER(inj_t, flow);
    SIZE(inj_t);
    MEMBER(knock_t, gain);
    MEMBER(knock_t, window);
    SIZE(knock_t);
    MEMBER(config_t, version);
    MEMBER(config_t, rpm_limit);
    MEMBER(config_t, injector);
    MEMBER(config_t, staged);
    /* Compiles only if config_t has its knock member, so KNOCK_SENSOR must be defined and NO_KNOCK
       must not. */
    MEMBER(config_t, knock);
    MEMBER(config_t, map_bins);
    MEMBER(config_t, spare);
    MEMBER(config_t, checksum);
    SIZE(config_t);

    for (int i = 0; i < 2; ++i)
    {
        char prefix[64];
        char path[128];
        struct config_t* c = &cfg[i];
        snprintf(prefix, sizeof prefix, "config[%d]", i);
        snprintf(path, sizeof path, "%s@version", prefix);
        leaf(path, &c->version, sizeof c->version);
        snprintf(path, sizeof path, "%s@rpm_limit", prefix);
        leaf(path, &c->rpm_limit, sizeof c->rpm_limit);
        snprintf(path, sizeof path, "%s@injector", prefix);
        /* Passing path as the prefix is fine, since injector() writes its longer names into a
           buffer of its own. */
        injector(path, &c->injector);
        for (int j = 0; j < 2; ++j)
        {
            /* For i = 0 and j = 1 the offset is 1 + 2 + 10 + 10 = 23: version, rpm_limit, injector
               and staged[0] come before it. */
            snprintf(path, sizeof path, "%s@staged[%d]", prefix, j);
            injector(path, &c->staged[j]);
        }
        snprintf(path, sizeof path, "%s@knock@gain", prefix);
        leaf(path, &c->knock.gain, sizeof c->knock.gain);
        snprintf(path, sizeof path, "%s@knock@window", prefix);
        /* An array is one leaf: three windows print a single size of 6. */
        leaf(path, c->knock.window, sizeof c->knock.window);
        snprintf(path, sizeof path, "%s@map_bins", prefix);
        leaf(path, c->map_bins, sizeof c->map_bins);
        snprintf(path, sizeof path, "%s@spare", prefix);
        leaf(path, c->spare, sizeof c->spare);
        snprintf(path, sizeof path, "%s@checksum", prefix);
        leaf(path, &c->checksum, sizeof c->checksum);
    }
    return 0;
}

/* Conditions, comments and skipped parts around the structures. */
#define N 4
// With N at 4 this is 2, so the array b in comments_t has two elements.
#define HALF (N / 2)
#define FLAG
#define BROKEN undefined_name + 1
// No parentheses are needed for the test LEVEL_PLUS == 3 below: it expands to LEVEL + 1 == 3,
// which holds for a LEVEL of 2.
#define LEVEL_PLUS LEVEL + 1
#undef GONE

#ifdef FEATURE
struct feature_t {
    uint8_t on;
};
#endif

#ifndef FEATURE
struct nofeature_t {
    uint8_t off;
};
#endif

#if defined(FEATURE) && !defined OTHER
struct both_t {
    uint16_t both;
};
#else
struct neither_t {
    uint16_t neither;
};
#endif

#ifdef MISSING
#if undefined_name > 2
struct hidden_t {
    uint8_t h;
};
#else
struct hidden_else_t {
    uint8_t h;
};
#endif
#else
#if VALUELESS && LEVEL_PLUS == 3 && FLAG
struct values_t {
    uint8_t v[LEVEL];
};
#endif
#endif

#ifdef BROKEN
// The condition asks whether BROKEN is defined and never evaluates its text, so the undefined name
// in it does no harm here.
struct broken_t {
    uint8_t b;
};
#endif

static const uint8_t lookup[] = { 1, 2, 3 };
static const uint16_t curve[] =
{
    100, 200,
    300, 400 };

struct comments_t {
    uint8_t a; /* trailing */
    /* a whole
       uint8_t hidden;
       comment */ uint8_t after_comment;
    // The comment opened here runs over the next line, so c is no member and d follows b.
    uint8_t b[HALF]; /* opens
    uint8_t c;
    */
    uint32_t d; // line comment /* not a block
    uint8_t e[N*2];
};

struct errors_t {
    int16_t signed_value;
    struct missing_t missing;
    uint8_t empty[];
    uint8_t undefined[NOPE];
    uint8_t externalFlag;
    uint8_t x, y;
    uint8_t grid[2][3];
};

struct feature_t features[N];
struct both_t single;
struct later_t early;
struct later_t {
    uint8_t l;
};
struct feature_t bad[NOPE];
#warning	check  the layout
#error stop here
struct after_error_t {
    uint8_t never;
};

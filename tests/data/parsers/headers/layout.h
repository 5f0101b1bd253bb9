/*
 * Configuration of the K5 firmware as it lies in the EEPROM.
 * Every structure is packed: members follow each other byte by byte.
 */
#ifndef GLOBAL_H
#define GLOBAL_H

#include <stdint.h>

#define EXTERN extern
#define CHANNELS 4
#define MAP_BINS (CHANNELS * 2)

#ifdef KNOCK_SENSOR
#define KNOCK_WINDOWS 3
#else
#define KNOCK_WINDOWS 1
#endif

static const uint8_t default_bins[] =
{
    10, 20, 30, 40,
    50, 60, 70, 80
};

struct inj_t {
	uint16_t opening_time;   // microseconds
	uint8_t  trim[CHANNELS];
	uint32_t flow;
};

struct knock_t {
    uint8_t  gain;
    uint16_t window[KNOCK_WINDOWS];
};

struct config_t {
    uint8_t  version;
    uint16_t rpm_limit;     /* rev limiter */
    struct inj_t injector;
    struct inj_t staged[2];
#if defined(KNOCK_SENSOR) && !defined NO_KNOCK
    struct knock_t knock;
#endif
#ifndef LEGACY_TABLES
    uint8_t  map_bins[MAP_BINS];
#else
    uint8_t  map_bins[4];
#endif
    /* spare bytes
       uint8_t reserved[8];
       for later use */
    uint8_t  spare[3];
    volatile uint32_t checksum;
};

EXTERN struct config_t config[2];
extern struct knock_t knock_defaults;

#endif

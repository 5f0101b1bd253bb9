/* Configuration block of the K5 sample firmware 1.4.0, as the ECU keeps it on page 5.
   Made by tools/make_k5_samples.py; the description names the same bytes. */

#include <stdint.h>

struct config_t {
    uint8_t prohibit_config;
    uint8_t prohibit_h;
    uint8_t prohibit_l;
    uint8_t engineCfg;
    uint8_t reqFuel;
    uint8_t injOpen;
    uint8_t revLimit;
    uint8_t idleRpm;
    uint8_t fanOn;
    uint8_t fanOff;
    uint8_t crankRpm;
    uint8_t primePulse;
    uint8_t triggerAngle;
    uint8_t triggerCfg;
    uint8_t stoichAfr;
    uint8_t sensorCfg;
    uint8_t tpsMin;
    uint8_t tpsMax;
    uint8_t accelThresh;
    uint8_t accelAdd;
    uint8_t egoStep;
    uint8_t egoLimit;
    uint8_t battCorr;
    uint8_t dwell;
};

/* Configuration block of the K5 sample firmware 1.4.0, as the ECU keeps it on page 5.
   Made by tools/make_k5_samples.py; the description names the same bytes. */

#include <stdint.h>

/* All 24 fields are single bytes, so there is no padding and a field's offset is its position:
   prohibit_config is at 0, req_fuel at 4 and dwell at 23. Inserting or reordering a field shifts
   those after it away from the bytes the description names. */
struct config_t {
    uint8_t prohibit_config;
    uint8_t prohibit_h;
    uint8_t prohibit_l;
    uint8_t engineCfg;
    uint8_t req_fuel;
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

/* The extended block on page 9. */

struct config_ext_t {
    /* Offsets count from 0 again in this block, which holds 38 single bytes. */
    uint8_t alphan;
    uint8_t wbo2_calibration;
    uint8_t primary_trig1;
    uint8_t primary_trig_miss;
    uint8_t primary_trigger_sel;
    uint8_t tooth_wheel;
    uint8_t trigger_tooth;
    uint8_t another_trigger_tooth;
    uint8_t tooth_wheel_twidth;
    uint8_t ign_tdcdelay;
    uint8_t ignchmax;
    uint8_t ign_out_dual;
    uint8_t iac_type;
    uint8_t iac_sol_channel;
    uint8_t vvti_channel;
    uint8_t camshaft_ex_channel;
    uint8_t iacIdleDuty;
    uint8_t iacColdDuty;
    uint8_t display_mask;
    uint8_t disp_state;
    uint8_t max_disp_state;
    uint8_t inj_size;
    /* h20 to h27 take offsets 22 to 29 without a gap. */
    uint8_t h20;
    uint8_t h21;
    uint8_t h22;
    uint8_t h23;
    uint8_t h24;
    uint8_t h25;
    uint8_t h26;
    uint8_t h27;
    /* h2d0 to h2d7 follow at offsets 30 to 37 and end the block. */
    uint8_t h2d0;
    uint8_t h2d1;
    uint8_t h2d2;
    uint8_t h2d3;
    uint8_t h2d4;
    uint8_t h2d5;
    uint8_t h2d6;
    uint8_t h2d7;
};

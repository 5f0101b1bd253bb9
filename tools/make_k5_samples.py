#!/usr/bin/env python3
"""Writes the sample K5 firmware set that ships with the program.

    tools/make_k5_samples.py [RESOURCE_TREE]

RESOURCE_TREE defaults to resources/tree. One layout below gives all four files, so their
offsets cannot drift apart:

    config/quorTune-k5-1.4.0.ini                      the firmware description
    config/fw_desc/firmware_1.4.0/global.h            the configuration structure (the ECU's
                                                      "1.4.00" finds it by its numbers)
    defaultfirmwareconfigs/config_1.4.0.quorcfg       the default configuration
    defaultfirmwareconfigs/k5-1.4.0-example.quorlog   a minute of a warm-up and a short drive

and the installed firmware package of the same version, as Tools > Firmware offers it:

    quorprojects/firmware_1.4.0/quorTune-k5-1.4.0.ini the description and the header again,
    quorprojects/firmware_1.4.0/global.h              beside the image they belong to
    quorprojects/firmware_1.4.0/quor.uhex             the firmware image (Intel HEX; the
                                                      ECU's "v..._u" serial asks for .uhex)
    config/fw/markerword_erase.uhex                   the marker page that goes first

and a project over them, so the project windows have one to open:

    quorprojects/sample-k5-1.4.0.quorprj              the default configuration as the
                                                      project's one configuration file

The configuration file names its tables with one letter, as the program reads them: v (fuel),
g (ignition), t and w (the warm-up curve's coolant and enrichment columns), and the fuel table
once more as j, the K5's own letter for it, which an MSQ import fills. The description
names the fuel table a second time, veTable, for the VE tools and the MSQ export, and its
axes rpmBinsVE and mapBinsVE for the export; the extended configuration (config_ext_t,
page 9) holds the settings of the program's own windows. Every page stays
within 255 bytes: the ECU announces a page's size in one byte and a write carries a one-byte
offset. Uses only the standard library and writes the same bytes on every run.
"""

import math
import os
import struct
import sys

VERSION = "1.4.0"
SERIAL = "v2.1_u014000"
SIGNATURE = "K5 sample firmware 1.4.0"
COMPILED = "2026-11-30 08:15"

# ---- layout ------------------------------------------------------------------------------

TABLE_PAGE = 1
IGNITION_PAGE = 3
CONFIG_PAGE = 5  # the page the header's config_t lives on
EXT_PAGE = 9     # the page of the header's config_ext_t

VE_RPM = [5, 8, 10, 13, 16, 20, 24, 29, 35, 45, 55, 65]            # x 100 rpm
VE_KPA = [20, 30, 40, 50, 60, 70, 80, 90, 100, 120, 150, 180]      # kPa
IGN_RPM = [5, 7, 9, 11, 13, 15, 18, 21, 25, 29, 33, 38, 44, 50, 57, 65]
IGN_KPA = [20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 140, 160, 180]
CLT_BINS = [0, 20, 40, 60, 80, 100, 120, 140]                      # raw: deg C + 40
CLT_ENRICH = [180, 165, 150, 135, 122, 112, 104, 100]              # percent

# The configuration page in header order: (member, raw default). Bit fields of the
# description sit on the bytes named "...Cfg" and "...Flags".
CONFIG_BYTES = [
    ("prohibit_config", 0),
    ("prohibit_h", 0),
    ("prohibit_l", 0),
    ("engineCfg", 0x0B),    # four cylinders, alternating injection, four-stroke
    ("req_fuel", 92),       # 9.2 ms
    ("injOpen", 10),        # 1.0 ms
    ("revLimit", 130),      # 6500 rpm
    ("idleRpm", 85),        # 850 rpm
    ("fanOn", 135),         # 95 C
    ("fanOff", 130),        # 90 C
    ("crankRpm", 40),       # 400 rpm
    ("primePulse", 35),     # 3.5 ms
    ("triggerAngle", 60),   # degrees
    ("triggerCfg", 0x01),   # rising edge, 60-2 wheel
    ("stoichAfr", 147),     # 14.7
    ("sensorCfg", 0x00),    # 250 kPa map sensor, linear throttle
    ("tpsMin", 18),
    ("tpsMax", 232),
    ("accelThresh", 40),    # %/s
    ("accelAdd", 30),       # %
    ("egoStep", 2),         # %
    ("egoLimit", 15),       # %
    ("battCorr", 16),       # 0.16 ms/V
    ("dwell", 30),          # 3.0 ms
]
CONFIG_SIZE = len(CONFIG_BYTES)
CONFIG_OFFSET = {name: i for i, (name, _) in enumerate(CONFIG_BYTES)}

# The extended configuration page, the settings the program's own windows work on: the load
# switch, the wide-band sensor's mode, the trigger wheel, the output channels and idle control.
# The first page keeps its size, so the older settings stay where they were.
EXT_BYTES = [
    ("alphan", 0),                  # 0: the fuel table is read over manifold pressure
    ("wbo2_calibration", 0),        # the wide-band controller's calibration step
    ("primary_trig1", 0),           # missing-tooth wheel
    ("primary_trig_miss", 0),       # two teeth missing
    ("primary_trigger_sel", 0),     # no special pattern
    ("tooth_wheel", 58),            # teeth on a 60-2 wheel, the missing two not counted
    ("trigger_tooth", 10),          # first trigger tooth after the gap
    ("another_trigger_tooth", 30),  # teeth to the next cylinder's trigger
    ("tooth_wheel_twidth", 60),     # 6.0 degrees a tooth
    ("ign_tdcdelay", 120),          # 60 degrees
    ("ignchmax", 1),                # two coil drivers (wasted spark)
    ("ign_out_dual", 0),
    ("iac_type", 2),                # PWM valve
    ("iac_sol_channel", 0x23),      # output 2, low-side driver
    ("vvti_channel", 0xFF),         # not fitted
    ("camshaft_ex_channel", 0xFF),  # not fitted
    ("iacIdleDuty", 35),            # % at warm idle
    ("iacColdDuty", 60),            # % at the coldest start
    ("display_mask", 0x07),         # the display shows rpm, lambda and coolant
    ("disp_state", 0),
    ("max_disp_state", 2),
    ("inj_size", 28),               # 280 cc/min in steps of 10: the injectors of 9.2 ms
]
# The h[2] table: the ignition map entry (outputchannels.sql) each coil driver fires, for single
# coils and for dual-coil pairs; only the first ignchmax + 1 are in use.
EXT_BYTES += [("h2%d" % i, i) for i in range(8)]
EXT_BYTES += [("h2d%d" % i, i % 4) for i in range(8)]
# The main display's settings: an Orbel display (not an AiM dash), EGT in Celsius, and for each
# of its 8 slots the place of the top and the bottom row's mode in the display's mode lists
# (top: Lambda, Afr, EGT, Blank C0, Blank C1, Blank.X, ANALOG, Blank C4; bottom: RPM, EGT,
# ANALOG, Lambda, Afr, Blank.X, Blank C2, Blank C3). The three slots in use show lambda over rpm,
# AFR over rpm and lambda over EGT; the others are blank. Then the five custom AiM channels:
# channel id, multiplier (tenths), addend and dot position (3: no dot), all unused.
DISPLAY_TOP = [0, 1, 0, 5, 5, 5, 5, 5]
DISPLAY_BOTTOM = [0, 0, 1, 5, 5, 5, 5, 5]
EXT_BYTES += [("isAimType", 0), ("egt_cal", 100), ("celsius", 0)]
EXT_BYTES += [("disp_mode_t%d" % i, DISPLAY_TOP[i]) for i in range(8)]
EXT_BYTES += [("disp_mode_b%d" % i, DISPLAY_BOTTOM[i]) for i in range(8)]
for _k in range(5):
    EXT_BYTES += [("aim_channel%d" % _k, 0), ("aim_a%d" % _k, 0), ("aim_b%d" % _k, 0), ("aim_dot%d" % _k, 3)]
EXT_SIZE = len(EXT_BYTES)
EXT_OFFSET = {name: i for i, (name, _) in enumerate(EXT_BYTES)}

# Page 1: the fuel table, its axes after it, then the warm-up curve. An MSQ file lists a page's
# constants by offset, and its readers take the two constants after the table as its axes.
VE_AT, VE_R_AT, VE_K_AT = 0, 144, 156
CLT_B_AT, CLT_C_AT = 168, 176
TABLE_PAGE_SIZE = 184
# Page 3: the ignition table, axes first.
IGN_R_AT, IGN_K_AT, IGN_AT = 0, 16, 30
IGNITION_PAGE_SIZE = IGN_AT + 16 * 14

# The run-time answer: 98 data bytes and the CRC.
REALTIME_LENGTH = 100


def ve_cell(row, column):
    """Volumetric efficiency in percent: rises with load, peaks in the mid range."""
    load = VE_KPA[row] / 180.0
    speed = VE_RPM[column] * 100.0
    torque = math.exp(-((speed - 4200.0) / 2600.0) ** 2)
    return int(round(min(110.0, 28.0 + 52.0 * load + 22.0 * torque * load)))


def ign_cell(row, column):
    """Spark advance, stored as twice the degrees: more with speed, less with load."""
    speed = IGN_RPM[column] * 100.0
    load = IGN_KPA[row]
    advance = 10.0 + 24.0 * min(1.0, speed / 4000.0) - 14.0 * max(0.0, (load - 40.0) / 140.0)
    return int(round(max(4.0, min(40.0, advance)) * 2))


VE = [[ve_cell(r, c) for c in range(12)] for r in range(12)]
IGN = [[ign_cell(r, c) for c in range(16)] for r in range(14)]


# ---- description -------------------------------------------------------------------------

def description():
    c = CONFIG_OFFSET
    e = EXT_OFFSET
    lines = [
        "; Sample firmware description of the K5, firmware %s." % VERSION,
        "; Made by tools/make_k5_samples.py together with the header, the default",
        "; configuration and the example log; edit the script, not this file.",
        "",
        "[MegaTune]",
        'signature = "%s"' % SIGNATURE,
        "",
        "[Constants]",
        "page = %d" % TABLE_PAGE,
        'v_r = array, U08, %d, [12], "rpm", 100, 0, 500, 9000, 0' % VE_R_AT,
        'v_k = array, U08, %d, [12], "kPa", 1, 0, 10, 250, 0' % VE_K_AT,
        'v = array, U08, %d, [12x12], "%%", 1, 0, 0, 150, 0' % VE_AT,
        "; The fuel table again under the name the VE tools look for.",
        'veTable = array, U08, %d, [12x12], "%%", 1, 0, 0, 150, 0' % VE_AT,
        "; Its axes again under the names of the MSQ export.",
        'rpmBinsVE = array, U08, %d, [12], "rpm", 100, 0, 500, 9000, 0' % VE_R_AT,
        'mapBinsVE = array, U08, %d, [12], "kPa", 1, 0, 10, 250, 0' % VE_K_AT,
        't = array, U08, %d, [8], "C", 1, -40, -40, 150, 0' % CLT_B_AT,
        'w = array, U08, %d, [8], "%%", 1, 0, 100, 250, 0' % CLT_C_AT,
        "",
        "page = %d" % IGNITION_PAGE,
        'g_r = array, U08, %d, [16], "rpm", 100, 0, 500, 9000, 0' % IGN_R_AT,
        'g_k = array, U08, %d, [14], "kPa", 1, 0, 10, 250, 0' % IGN_K_AT,
        'g = array, U08, %d, [16x14], "deg", 0.5, 0, 0, 50, 1' % IGN_AT,
        "",
        "page = %d" % CONFIG_PAGE,
        'prohibit_config = scalar, U08, %d, "", 1, 0, 0, 255, 0' % c["prohibit_config"],
        'prohibit_h = scalar, U08, %d, "", 1, 0, 0, 255, 0' % c["prohibit_h"],
        'prohibit_l = scalar, U08, %d, "", 1, 0, 0, 255, 0' % c["prohibit_l"],
        'nCylinders = bits, U08, %d, [0:2], "1", "2", "3", "4", "5", "6", "8", "12"' % c["engineCfg"],
        'injMode = bits, U08, %d, [3:4], "Simultaneous", "Alternating", "Sequential", "Off"' % c["engineCfg"],
        'twoStroke = bits, U08, %d, [5:5], "Four-stroke", "Two-stroke"' % c["engineCfg"],
        'req_fuel = scalar, U08, %d, "ms", 0.1, 0, 0, 25.5, 1' % c["req_fuel"],
        'injOpen = scalar, U08, %d, "ms", 0.1, 0, 0, 5, 1' % c["injOpen"],
        'revLimit = scalar, U08, %d, "rpm", 50, 0, 1000, 12000, 0' % c["revLimit"],
        'idleRpm = scalar, U08, %d, "rpm", 10, 0, 500, 2000, 0' % c["idleRpm"],
        'fanOn = scalar, U08, %d, "C", 1, -40, 0, 130, 0' % c["fanOn"],
        'fanOff = scalar, U08, %d, "C", 1, -40, 0, 130, 0' % c["fanOff"],
        'crankRpm = scalar, U08, %d, "rpm", 10, 0, 100, 1000, 0' % c["crankRpm"],
        'primePulse = scalar, U08, %d, "ms", 0.1, 0, 0, 25.5, 1' % c["primePulse"],
        'triggerAngle = scalar, U08, %d, "deg", 1, 0, 0, 180, 0' % c["triggerAngle"],
        'triggerEdge = bits, U08, %d, [0:0], "Falling", "Rising"' % c["triggerCfg"],
        'triggerWheel = bits, U08, %d, [1:3], "60-2", "36-1", "24-1", "12-1", "4+1", "Distributor", '
        '"Off", "Off"' % c["triggerCfg"],
        'stoichAfr = scalar, U08, %d, "AFR", 0.1, 0, 10, 20, 1' % c["stoichAfr"],
        'mapSensor = bits, U08, %d, [0:1], "250 kPa", "300 kPa", "400 kPa", "115 kPa"' % c["sensorCfg"],
        'tpsReverse = bits, U08, %d, [2:2], "Normal", "Reversed"' % c["sensorCfg"],
        'tpsMin = scalar, U08, %d, "ADC", 1, 0, 0, 255, 0' % c["tpsMin"],
        'tpsMax = scalar, U08, %d, "ADC", 1, 0, 0, 255, 0' % c["tpsMax"],
        "; The throttle limits again under the names the calibration tools write.",
        'tps_low = scalar, U08, %d, "ADC", 1, 0, 0, 255, 0' % c["tpsMin"],
        'tps_high = scalar, U08, %d, "ADC", 1, 0, 0, 255, 0' % c["tpsMax"],
        'accelThresh = scalar, U08, %d, "%%/s", 1, 0, 0, 255, 0' % c["accelThresh"],
        'accelAdd = scalar, U08, %d, "%%", 1, 0, 0, 100, 0' % c["accelAdd"],
        'egoStep = scalar, U08, %d, "%%", 1, 0, 0, 10, 0' % c["egoStep"],
        'egoLimit = scalar, U08, %d, "%%", 1, 0, 0, 30, 0' % c["egoLimit"],
        'battCorr = scalar, U08, %d, "ms/V", 0.01, 0, 0, 1, 2' % c["battCorr"],
        'dwell = scalar, U08, %d, "ms", 0.1, 0, 1, 8, 1' % c["dwell"],
        "",
        "page = %d" % EXT_PAGE,
        'alphan = bits, U08, %d, [0:0], "Speed-density", "Alpha-N"' % e["alphan"],
        'wbo2_calibration = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["wbo2_calibration"],
        'primary_trig1 = bits, U08, %d, [0:1], "Missing tooth", "Multi tooth", "Distributor", "Special"'
        % e["primary_trig1"],
        'primary_trig_miss = bits, U08, %d, [0:0], "Two missing teeth", "One missing tooth"'
        % e["primary_trig_miss"],
        'primary_trigger_sel = bits, U08, %d, [0:1], "None", "Double gap", "INVALID", "INVALID"'
        % e["primary_trigger_sel"],
        'tooth_wheel = scalar, U08, %d, "teeth", 1, 0, 2, 120, 0' % e["tooth_wheel"],
        'trigger_tooth = scalar, U08, %d, "tooth", 1, 0, 0, 119, 0' % e["trigger_tooth"],
        'another_trigger_tooth = scalar, U08, %d, "teeth", 1, 0, 0, 119, 0' % e["another_trigger_tooth"],
        'tooth_wheel_twidth = scalar, U08, %d, "deg", 0.1, 0, 0, 25.5, 1' % e["tooth_wheel_twidth"],
        'ign_tdcdelay = scalar, U08, %d, "deg", 0.5, 0, 0, 127, 1' % e["ign_tdcdelay"],
        'ignchmax = scalar, U08, %d, "", 1, 0, 0, 7, 0' % e["ignchmax"],
        'ign_out_dual = bits, U08, %d, [0:0], "Single coils", "Dual coils"' % e["ign_out_dual"],
        'iac_type = bits, U08, %d, [0:1], "Off", "Stepper", "PWM valve", "Dual solenoid"' % e["iac_type"],
        'iac_sol_channel = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["iac_sol_channel"],
        'vvti_channel = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["vvti_channel"],
        'camshaft_ex_channel = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["camshaft_ex_channel"],
        'iacIdleDuty = scalar, U08, %d, "%%", 1, 0, 0, 100, 0' % e["iacIdleDuty"],
        'iacColdDuty = scalar, U08, %d, "%%", 1, 0, 0, 100, 0' % e["iacColdDuty"],
        'display_mask = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["display_mask"],
        'disp_state = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["disp_state"],
        'max_disp_state = scalar, U08, %d, "", 1, 0, 0, 255, 0' % e["max_disp_state"],
        'inj_size = scalar, U08, %d, "cc/min", 10, 0, 0, 2550, 0' % e["inj_size"],
    ] + [
        'h2%d = scalar, U08, %d, "", 1, 0, 0, 7, 0' % (i, e["h2%d" % i]) for i in range(8)
    ] + [
        'h2d%d = scalar, U08, %d, "", 1, 0, 0, 3, 0' % (i, e["h2d%d" % i]) for i in range(8)
    ] + [
        "; The main display: its kind, the EGT calibration and unit, the slots' modes, the custom",
        "; AiM channels.",
        'isAimType = bits, U08, %d, [0:0], "Orbel display", "AiM dash"' % e["isAimType"],
        'egt_cal = scalar, U08, %d, "%%", 1, 0, 50, 150, 0' % e["egt_cal"],
        'celsius = bits, U08, %d, [0:0], "Celsius", "Fahrenheit"' % e["celsius"],
    ] + [
        'disp_mode_%s%d = scalar, U08, %d, "", 1, 0, 0, 7, 0' % (row, i, e["disp_mode_%s%d" % (row, i)])
        for row in "tb" for i in range(8)
    ] + [
        line for k in range(5) for line in (
            'aim_channel%d = scalar, U08, %d, "", 1, 0, 0, 255, 0' % (k, e["aim_channel%d" % k]),
            'aim_a%d = scalar, U08, %d, "", 0.1, 0, 0, 2, 1' % (k, e["aim_a%d" % k]),
            'aim_b%d = scalar, S08, %d, "", 1, 0, -128, 127, 0' % (k, e["aim_b%d" % k]),
            'aim_dot%d = scalar, U08, %d, "", 1, 0, 0, 3, 0' % (k, e["aim_dot%d" % k]))
    ] + [
        "",
        "; Alternating injection splits the required fuel into two pulses a cycle.",
        'reqFuelPerSquirt = {req_fuel / 2}, {reqFuelPerSquirt * 2}, req_fuel, "ms", 1',
        "",
        "[SymbolAlias]",
        "; The fuel table and its axes under the K5's own letter, the names an MSQ import gives them.",
        "veTable = j",
        "v_r = j_r",
        "v_k = j_k",
        "",
        "[Menu]",
        "menu = Settings",
        'subMenu = engineDialog, "Engine and injection", 0',
        'subMenu = triggerDialog, "Trigger", 0',
        'subMenu = sensorDialog, "Sensors", 0',
        'subMenu = tpsLine, "Throttle calibration line", 0',
        "subMenu = std_separator",
        'subMenu = fanDialog, "Idle and fan", 0',
        'subMenu = idleDialog, "Idle control", 0',
        "subMenu = std_separator",
        "; The program's own windows, named by the panels they show.",
        'subMenu = triggerSettingsVisual, "Trigger settings", 0',
        'subMenu = outputChannels, "Output channels", 0',
        'subMenu = ignitionOutputsVisual, "Ignition outputs", 0',
        'subMenu = widebandCalibration, "Wide-band sensor", 0',
        'subMenu = TPSCalibration, "Throttle sensor", 0',
        "menu = Display",
        'subMenu = orbelMainDisplay, "Display settings", 0',
        'subMenu = ledDisplayDemo, "Display demo mode", 0',
        'subMenu = displayKind, "Display kind", 0',
        "menu = Tuning",
        'subMenu = veTableTbl, "Fuel table (VE)", 0',
        'subMenu = ignTbl, "Ignition advance", 0',
        "; The same two tables as surfaces: the 3D twins their table lines name.",
        'subMenu = veTableMap, "Fuel table (VE) 3D", 0',
        'subMenu = ignMap, "Ignition advance 3D", 0',
        'subMenu = cltCurve, "Warm-up enrichment", 0',
        'subMenu = veMapper, "Fuel table bins", 0',
        "subMenu = std_separator",
        'subMenu = accelDialog, "Acceleration and closed loop", 0',
        "",
        "[UserDefined]",
        'dialog = engineDialog, "Engine and injection", 0',
        'field = "Cylinders", nCylinders',
        'field = "Injection", injMode',
        'field = "Cycle", twoStroke',
        'field = "Required fuel", req_fuel',
        'field = "Per injector pulse", reqFuelPerSquirt',
        'field = "Injector size", inj_size',
        'field = "Injector opening time", injOpen',
        'field = "Battery correction", battCorr',
        'field = "Priming pulse", primePulse',
        'field = "Rev limit", revLimit',
        'topicHelp = engineHelp',
        'dialog = triggerDialog, "Trigger", 0',
        'field = "Wheel", triggerWheel',
        'field = "Edge", triggerEdge',
        'field = "Trigger angle", triggerAngle',
        'field = "Cranking below", crankRpm',
        'field = "Dwell", dwell',
        'dialog = sensorDialog, "Sensors", 0',
        'field = "Manifold pressure sensor", mapSensor',
        'field = "Throttle direction", tpsReverse',
        'field = "Throttle closed", tpsMin',
        'field = "Throttle open", tpsMax',
        'field = "Stoichiometric ratio", stoichAfr',
        'dialog = fanDialog, "Idle and fan", 0',
        'field = "Idle speed", idleRpm',
        'field = "Fan on", fanOn',
        'field = "Fan off", fanOff',
        "; The program draws these windows itself; the lines give them their menu entries.",
        'dialog = triggerSettingsVisual, "Trigger settings", 0',
        'dialog = outputChannels, "Output channels", 0',
        'dialog = ignitionOutputsVisual, "Ignition outputs", 0',
        'dialog = orbelMainDisplay, "Display settings", 0',
        'dialog = ledDisplayDemo, "Display demo mode", 0',
        "; The kind of display on the ECU's display port: the AiM dash brings its link's settings.",
        'dialog = displayKind, "Display kind", 0',
        'field = "Display", isAimType',
        'field = "EGT unit", celsius',
        'field = "EGT calibration", egt_cal',
        'dialog = idleDialog, "Idle control", 0',
        'field = "Valve", iac_type',
        'field = "Idle speed", idleRpm',
        'field = "Duty at warm idle", iacIdleDuty, {iac_type > 0}',
        'field = "Duty at cold start", iacColdDuty, {iac_type > 0}',
        'dialog = widebandCalibration, "Wide-band sensor calibration", 0',
        'field = "Calibration step", wbo2_calibration',
        'field = "Stoichiometric ratio", stoichAfr',
        'dialog = TPSCalibration, "Throttle sensor calibration", 0',
        'field = "Throttle closed", tpsMin',
        'field = "Throttle open", tpsMax',
        'field = "Throttle direction", tpsReverse',
        'dialog = accelDialog, "Acceleration and closed loop", 0',
        'field = "Throttle rate threshold", accelThresh',
        'field = "Added fuel", accelAdd',
        'field = "Closed-loop step", egoStep, {egoLimit > 0}',
        'field = "Closed-loop limit", egoLimit',
        "help = engineHelp",
        'text = "Required fuel is the pulse width that fills one cylinder at 100 % VE. "',
        'text = "The opening time is added to every pulse."',
        "",
        "[TableEditor]",
        "; The fuel table and its 3D view go by the names a new table gauge takes.",
        'table = veTableTbl, veTableMap, "Fuel table (VE)"',
        "xBins = v_r, rpm",
        "yBins = v_k, map",
        "zBins = veTable",
        "numberWidth = 3",
        "numberPrec = 0",
        "smallCellStep = 1",
        "largeCellStep = 5",
        'table = ignTbl, ignMap, "Ignition advance"',
        "xBins = g_r, rpm",
        "yBins = g_k, map",
        "zBins = g",
        "numberWidth = 4",
        "numberPrec = 1",
        "smallCellStep = 0.5",
        "largeCellStep = 2",
        "",
        "[TableMapper]",
        "name = veMapper",
        'yBins = v_k, "Load"',
        'xBins = v_r, "RPM"',
        "zBins = v",
        "",
        "[CurveEditor]",
        'curve = cltCurve, "Warm-up enrichment"',
        "topicHelp = engineHelp",
        'columnLabel = "Coolant", "Enrichment"',
        'xAxis = -40, 120, 9, "%.0f"',
        'yAxis = 100, 200, 6, "%.0f"',
        "xBins = t, clt",
        "yBins = w",
        "showHorizontalHelpLine",
        "xBinsSteps = 1, 10",
        "yBinsSteps = 1, 5",
        "",
        "; The throttle sensor's closed and open readings as a line from 0 to 100 %.",
        "[InterpolationWidget]",
        'interpolationWidget = tpsLine, "Throttle calibration line"',
        'xAxis = 0, 255, 6, "%.0f", "Throttle sensor", "ADC"',
        'yAxis = 0, 100, 6, "%.0f", "Throttle", "%"',
        'x0 = "Closed", tpsMin',
        'x1 = "Open", tpsMax',
        'y0 = "Closed", 0',
        'y1 = "Open", 100',
        "",
        "[OutputChannels]",
        'ochGetCommand = "D"',
    ]
    for name, kind, offset, units, scale, translate, low, high, digits in CHANNELS:
        lines.append('%s = scalar, %s, %d, "%s", %s, %s, %s, %s, %d'
                     % (name, kind, offset, units, scale, translate, low, high, digits))
    lines += [
        'lambda = {afr / stoichAfr}, "lean", "rich"',
        'dutyCycle = {pw * rpm / 1200}, "low", "high"',
        "",
        "; The GPS receiver's position packets (page 32): NMEA ddmm.mmmm x 10000 from byte 3,",
        "; turned into decimal degrees, and the course between successive positions.",
        "[GPSData]",
        'gpsLatitude = scalar, S32, 3, "ddmm", 0.000001, 0, -90, 90, 6',
        'gpsLongitude = scalar, S32, 7, "dddmm", 0.000001, 0, -180, 180, 6',
        'gpsLatSign = {(gpsLatitude >= 0) * 2 - 1}, "S", "N"',
        'gpsLatAbs = {gpsLatitude * gpsLatSign}, "low", "high"',
        'latitudeDec = {gpsLatSign * (floor(gpsLatAbs) + (gpsLatAbs - floor(gpsLatAbs)) * 100 / 60)}, "S", "N"',
        'gpsLonSign = {(gpsLongitude >= 0) * 2 - 1}, "W", "E"',
        'gpsLonAbs = {gpsLongitude * gpsLonSign}, "low", "high"',
        'longitudeDec = {gpsLonSign * (floor(gpsLonAbs) + (gpsLonAbs - floor(gpsLonAbs)) * 100 / 60)}, "W", "E"',
        'course = {getGpsCourse(latitudeDec, longitudeDec)}, "0", "360"',
        "",
        "[Datalog]",
        'entry = secl, "Time", int, "%d"',
        'entry = rpm, "RPM", int, "%d"',
        'entry = map, "MAP", int, "%d"',
        'entry = tps, "TPS", float, "%.1f"',
        'entry = clt, "Coolant", int, "%d"',
        'entry = mat, "Air", int, "%d"',
        'entry = afr, "AFR", float, "%.1f"',
        'entry = lambda, "Lambda", float, "%.3f"',
        'entry = advance, "Advance", float, "%.1f"',
        'entry = pw, "Pulse width", float, "%.2f"',
        'entry = batt, "Battery", float, "%.1f"',
        "",
        "[VORU]",
        'realtime_page = "A", VORU_RT_MT_NORMAL',
        'realtime_page = "D", VORU_RT_MT_EXT',
        'page = %d, "r1", "0x57", VORU_GET_TABLEDATA, VORU_TABLE_RPM, VORU_TABLE_KPA, VORU_TABLE_VE, '
        'VORU_TABLE_TEMPERATURE' % TABLE_PAGE,
        # Not "X" (0x58): the ECU takes that byte as the tachometer command, so the tachometer
        # lock would write into the ignition table. "T" is in none of the ECU's texts either.
        'page = %d, "r3", "0x54", VORU_GET_TABLEDATA, VORU_TABLE_IGN' % IGNITION_PAGE,
        'page = %d, "r5", "0x59", VORU_GET_CONFIG_1' % CONFIG_PAGE,
        'page = %d, "r9", "0x5A", VORU_GET_CONFIG_2' % EXT_PAGE,
        'voru_table = VORU_TABLE_RPM, %d, 12, "ve rpm"' % VE_R_AT,
        'voru_table = VORU_TABLE_KPA, %d, 12, "ve kpa"' % VE_K_AT,
        'voru_table = VORU_TABLE_VE, %d, 144, "ve"' % VE_AT,
        'voru_table = VORU_TABLE_TEMPERATURE, %d, 16, "warm-up"' % CLT_B_AT,
        'voru_table = VORU_TABLE_IGN, 0, %d, "ignition"' % IGNITION_PAGE_SIZE,
        'voru_config = VORU_GET_CONFIG_1, 0, %d, "config"' % CONFIG_SIZE,
        'voru_config = VORU_GET_CONFIG_2, 0, %d, "config ext"' % EXT_SIZE,
        "qt_2_ecu_id = %d, 0" % TABLE_PAGE,
        "qt_2_ecu_id = %d, 1" % IGNITION_PAGE,
        "qt_2_ecu_id = %d, 2" % CONFIG_PAGE,
        "qt_2_ecu_id = %d, 3" % EXT_PAGE,
        'burnCommand = "!"',
    ]
    return "\n".join(lines) + "\n"


# name, type, offset, units, scale, translate, low, high, digits
# The K5 logs its real-time block to the SD card as it stands, and the card's readers take MAP
# (x 4) from bytes 4-5, the engine speed from 14-15 and the launch and anti-lag flags from byte
# 47 (not sent by this firmware): the block keeps those places, so that a log saved from the
# card reads as one recorded live.
CHANNELS = [
    ("secl", "U08", 0, "s", 1, 0, 0, 255, 0),
    ("status", "U08", 1, "", 1, 0, 0, 255, 0),
    ("clt", "U08", 2, "C", 1, -40, -40, 130, 0),
    ("egoCorr", "U08", 3, "%", 1, 0, 70, 130, 0),
    ("map", "U16", 4, "kPa", 0.25, 0, 0, 250, 0),
    ("mat", "U08", 6, "C", 1, -40, -40, 100, 0),
    ("tps", "U08", 7, "%", 0.5, 0, 0, 100, 1),
    ("afr", "U08", 8, "AFR", 0.1, 0, 10, 20, 1),
    ("batt", "U08", 9, "V", 0.1, 0, 8, 16, 1),
    ("advance", "U08", 10, "deg", 0.5, 0, 0, 50, 1),
    ("veCurr", "U08", 11, "%", 1, 0, 0, 150, 0),
    ("pw", "U16", 12, "ms", 0.001, 0, 0, 25, 2),
    ("rpm", "U16", 14, "rpm", 1, 0, 0, 8000, 0),
    ("warmCorr", "U08", 16, "%", 1, 0, 100, 200, 0),
    # The calibrations' raw readings, the idle valve and the throttle for idle control.
    ("tpsADC", "U08", 40, "ADC", 1, 0, 0, 255, 0),
    ("stallO2", "U08", 41, "%", 0.1, 0, 0, 25, 1),
    ("iacPos", "U08", 42, "%", 1, 0, 0, 100, 0),
    ("throttle", "U08", 43, "%", 0.5, 0, 0, 100, 1),
]
CHANNEL_AT = {name: offset for name, _, offset, *_ in CHANNELS}


def header():
    lines = [
        "/* Configuration block of the K5 sample firmware %s, as the ECU keeps it on page %d."
        % (VERSION, CONFIG_PAGE),
        "   Made by tools/make_k5_samples.py; the description names the same bytes. */",
        "",
        "#include <stdint.h>",
        "",
        "struct config_t {",
    ]
    for name, _ in CONFIG_BYTES:
        lines.append("    uint8_t %s;" % name)
    lines += ["};", "", "/* The extended block on page %d. */" % EXT_PAGE, "", "struct config_ext_t {"]
    for name, _ in EXT_BYTES:
        lines.append("    uint8_t %s;" % name)
    lines += ["};", ""]
    return "\n".join(lines)


def default_config():
    lines = [
        "#Version:%s" % VERSION,
        "#SerialNumber:%s" % SERIAL,
        "#Signature:%s" % SIGNATURE,
        "#CompilationTime:%s" % COMPILED,
        "",
    ]
    for name, value in CONFIG_BYTES + EXT_BYTES:
        lines.append("%s=%02X" % (name, value))

    def row(values):
        return " ".join("%02X" % v for v in values)

    for r in range(12):
        lines.append("v[%X]=%s" % (r, row(VE[r])))
    lines.append("v[r]=" + row(VE_RPM))
    lines.append("v[k]=" + row(VE_KPA))
    for r in range(14):
        lines.append("g[%X]=%s" % (r, row(IGN[r])))
    lines.append("g[r]=" + row(IGN_RPM))
    lines.append("g[k]=" + row(IGN_KPA))
    lines.append("t[0]=" + row(CLT_BINS))
    lines.append("w[0]=" + row(CLT_ENRICH))
    # The fuel table again under the K5's own letter, which an MSQ import fills.
    for r in range(12):
        lines.append("j[%X]=%s" % (r, row(VE[r])))
    lines.append("j[r]=" + row(VE_RPM))
    lines.append("j[k]=" + row(VE_KPA))
    return "\n".join(lines) + "\n"


# ---- log -----------------------------------------------------------------------------------

def modbus(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


assert modbus(b"123456789") == 0x4B37


def realtime_answer(second, rpm, kpa, clt, mat, tps, afr, advance, ve, pw_ms, warm):
    at = CHANNEL_AT
    data = bytearray(REALTIME_LENGTH - 2)
    data[at["secl"]] = int(second) & 0xFF
    data[at["status"]] = 0x01 if rpm > 0 else 0x00
    data[at["clt"]] = int(clt + 40)
    data[at["egoCorr"]] = 100
    data[at["map"]:at["map"] + 2] = struct.pack(">H", int(round(kpa * 4)))
    data[at["mat"]] = int(mat + 40)
    data[at["tps"]] = int(round(tps * 2))
    data[at["afr"]] = int(round(afr * 10))
    data[at["batt"]] = 138  # 13.8 V
    data[at["advance"]] = int(round(advance * 2))
    data[at["veCurr"]] = int(ve)
    data[at["pw"]:at["pw"] + 2] = struct.pack(">H", int(round(pw_ms * 1000)))
    data[at["rpm"]:at["rpm"] + 2] = struct.pack(">H", int(rpm))
    data[at["warmCorr"]] = int(warm)
    return bytes(data) + struct.pack("<H", modbus(data))


def drive(step):
    """The engine at tenths of a second: idle warming up, then revs and a short pull."""
    t = step / 10.0
    clt = min(85.0, 20.0 + t * 1.1)
    mat = 18.0 + min(12.0, t * 0.2)
    if t < 20:
        tps, rpm = 1.0, 1400 - 40 * t
    elif t < 35:
        tps = 1.0 + 40.0 * math.sin((t - 20) / 15.0 * math.pi)
        rpm = 850 + 3200 * math.sin((t - 20) / 15.0 * math.pi)
    elif t < 45:
        tps, rpm = 1.0, 850 + 5 * math.sin(t)
    else:
        ramp = min(1.0, (t - 45) / 10.0)
        tps = 5.0 + 80.0 * ramp
        rpm = 900 + 5300 * ramp
    kpa = 30 + 70 * tps / 100.0 + (rpm / 8000.0) * 8
    afr = 14.7 - 2.2 * tps / 100.0 + 0.15 * math.sin(t * 3.1)
    warm = max(100.0, 180.0 - clt)
    ve = 40 + 55 * tps / 100.0
    advance = 12 + 20 * min(1.0, rpm / 4000.0) - 8 * tps / 100.0
    pw = 1.0 + 9.2 * ve / 100.0 * kpa / 100.0 * warm / 100.0
    return realtime_answer(t, rpm, kpa, clt, mat, tps, afr, advance, ve, pw, warm)


def frame(address, ptype, payload):
    body = bytes([address, ptype, len(payload)]) + bytes(payload)
    return bytes([0x0A]) + body + struct.pack("<H", modbus(body))


# Table ids of the VORU section, as the description's reader numbers them.
VORU_TABLE_ID = {"VORU_TABLE_RPM": 1, "VORU_TABLE_KPA": 2, "VORU_TABLE_IGN": 3, "VORU_TABLE_VE": 5,
                 "VORU_TABLE_TEMPERATURE": 13}
VORU_GET_TABLEDATA, VORU_GET_CONFIG_1, VORU_GET_CONFIG_2 = 5, 13, 14


def config_pages():
    """The default configuration's pages as bytes, laid out as the description places them."""
    table = bytearray(TABLE_PAGE_SIZE)
    for r in range(12):
        table[VE_AT + 12 * r:VE_AT + 12 * r + 12] = bytes(VE[r])
    table[VE_R_AT:VE_R_AT + 12] = bytes(VE_RPM)
    table[VE_K_AT:VE_K_AT + 12] = bytes(VE_KPA)
    table[CLT_B_AT:CLT_B_AT + 8] = bytes(CLT_BINS)
    table[CLT_C_AT:CLT_C_AT + 8] = bytes(CLT_ENRICH)
    ignition = bytearray(IGNITION_PAGE_SIZE)
    ignition[IGN_R_AT:IGN_R_AT + 16] = bytes(IGN_RPM)
    ignition[IGN_K_AT:IGN_K_AT + 14] = bytes(IGN_KPA)
    for r in range(14):
        ignition[IGN_AT + 16 * r:IGN_AT + 16 * r + 16] = bytes(IGN[r])
    config = bytes(value for _, value in CONFIG_BYTES)
    ext = bytes(value for _, value in EXT_BYTES)
    return {TABLE_PAGE: bytes(table), IGNITION_PAGE: bytes(ignition), CONFIG_PAGE: config, EXT_PAGE: ext}


def config_packets():
    """The configuration as a recording starts with it: every page of the VORU section in its
    order, a table page as one packet a table (its id, then its bytes), a configuration page
    as one block."""
    pages = config_pages()
    tables = [("VORU_TABLE_RPM", VE_R_AT, 12), ("VORU_TABLE_KPA", VE_K_AT, 12), ("VORU_TABLE_VE", VE_AT, 144),
              ("VORU_TABLE_TEMPERATURE", CLT_B_AT, 16)]
    packets = [frame(0, VORU_GET_TABLEDATA, bytes([VORU_TABLE_ID[name]]) + pages[TABLE_PAGE][at:at + size])
               for name, at, size in tables]
    packets.append(frame(0, VORU_GET_TABLEDATA,
                         bytes([VORU_TABLE_ID["VORU_TABLE_IGN"]]) + pages[IGNITION_PAGE][:IGNITION_PAGE_SIZE]))
    packets.append(frame(0, VORU_GET_CONFIG_1, pages[CONFIG_PAGE]))
    packets.append(frame(0, VORU_GET_CONFIG_2, pages[EXT_PAGE]))
    return packets


def example_log(steps=600):
    text = "".join(line + "\n" for line in [
        "# Quor Log Header, 512 byte",
        "BlockSize=512",
        "LogVersion=2",
        "CurrentTime=2026-12-01 17:05:00",
        "Creator=make_k5_samples.py",
        "Version=%s" % VERSION,
        "SerialNumber=%s" % SERIAL,
        "CompilationTime=%s" % COMPILED,
        "Signature=%s" % SIGNATURE,
    ]).encode("latin-1")
    out = bytearray(text + bytes(512 - len(text)))
    block = bytearray()
    # A recording starts with the configuration it was made under, so opening the log shows
    # the settings of the drive, not an empty image.
    packets = config_packets() + [frame(0, 7, bytes([0, 0, 1]) + drive(step)) for step in range(steps)]
    for packet in packets:
        if len(block) + len(packet) > 512:
            out += block + bytes(512 - len(block))
            block = bytearray()
        block += packet
    if block:
        out += block + bytes(512 - len(block))
    return bytes(out)


# ---- firmware package -----------------------------------------------------------------------

PAGE_SIZE = 256
IMAGE_PAGES = 32        # 8 KB of code from address 0
MARKER_PAGE = 503       # the last page the K5's loader takes


def image_page(page):
    """Stand-in code bytes: the signature at the reset vector, then a pattern that differs on
    every page, so a page written to the wrong place shows."""
    data = bytearray(PAGE_SIZE)
    state = (page * 2654435761 + 0x5A17) & 0xFFFFFFFF
    for i in range(PAGE_SIZE):
        state = (state * 1103515245 + 12345) & 0xFFFFFFFF
        data[i] = (state >> 16) & 0xFF
    if page == 0:
        tag = SIGNATURE.encode("latin-1")
        data[16:16 + len(tag)] = tag
    return bytes(data)


def hex_record(address, rtype, payload):
    body = bytes([len(payload), (address >> 8) & 0xFF, address & 0xFF, rtype]) + payload
    return ":" + body.hex().upper() + "%02X" % ((-sum(body)) & 0xFF)


def intel_hex(pages):
    """Intel HEX of whole pages, 16 data bytes a record, with the upper address records a
    page above 64 KB needs."""
    lines = []
    upper = 0
    for page, data in pages:
        for offset in range(0, len(data), 16):
            address = page * PAGE_SIZE + offset
            if address >> 16 != upper:
                upper = address >> 16
                lines.append(hex_record(0, 4, bytes([upper >> 8, upper & 0xFF])))
            lines.append(hex_record(address & 0xFFFF, 0, data[offset:offset + 16]))
    lines.append(hex_record(0, 1, b""))
    return "\n".join(lines) + "\n"


def firmware_image():
    return intel_hex([(p, image_page(p)) for p in range(IMAGE_PAGES)])


def marker_image():
    # The marker page erased: the boot loader starts the new firmware only once it is blank.
    return intel_hex([(MARKER_PAGE, bytes([0xFF]) * PAGE_SIZE)])


def sample_project():
    # A relative path without the "Base" parent is read from the program directory.
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        "<QuorTuneProjectFile>\n"
        "  <ProjectSettings>\n"
        '    <set name="Sample K5 %s" firmwareversion="%s" type="0"/>\n'
        "  </ProjectSettings>\n"
        "  <ConfigFiles>\n"
        '    <File type="config" name="Default config" path="defaultfirmwareconfigs/config_%s.quorcfg" '
        'parent="Program" active="1" isFile="1" mandatory="0" validate="1"/>\n'
        "  </ConfigFiles>\n"
        "  <FirmwareFiles/>\n"
        "</QuorTuneProjectFile>\n" % (VERSION, VERSION, VERSION)
    )


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path, mode) as f:
        f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tree = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "resources", "tree")
    assert TABLE_PAGE_SIZE <= 255 and IGNITION_PAGE_SIZE <= 255 and CONFIG_SIZE <= 255 and EXT_SIZE <= 255
    write(os.path.join(tree, "config", "quorTune-k5-%s.ini" % VERSION), description())
    write(os.path.join(tree, "config", "fw_desc", "firmware_%s" % VERSION, "global.h"), header())
    write(os.path.join(tree, "defaultfirmwareconfigs", "config_%s.quorcfg" % VERSION), default_config())
    write(os.path.join(tree, "defaultfirmwareconfigs", "k5-%s-example.quorlog" % VERSION), example_log())
    package = os.path.join(tree, "quorprojects", "firmware_%s" % VERSION)
    write(os.path.join(package, "quorTune-k5-%s.ini" % VERSION), description())
    write(os.path.join(package, "global.h"), header())
    write(os.path.join(package, "quor.uhex"), firmware_image())
    write(os.path.join(tree, "config", "fw", "markerword_erase.uhex"), marker_image())
    write(os.path.join(tree, "quorprojects", "sample-k5-%s.quorprj" % VERSION), sample_project())


if __name__ == "__main__":
    main()

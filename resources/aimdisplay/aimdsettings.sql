-- The vocabulary of the display's AiM settings that ships with the program; read only.
-- Each mode list holds 8 modes, one per place of a slot's stored mode index. The custom AiM
-- channels sit at fixed places: top 3, 4, 7 are channels 0, 1, 4; bottom 6, 7 are 2 and 3.
CREATE TABLE aimmodes (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    iscustom INTEGER NOT NULL DEFAULT 0,
    isfixedvar INTEGER NOT NULL DEFAULT 0,
    isbottom INTEGER NOT NULL,
    isaim INTEGER NOT NULL
);

-- AiM dash, top row.
INSERT INTO aimmodes VALUES (1, 'Lambda', 0, 1, 0, 1);
INSERT INTO aimmodes VALUES (2, 'Afr', 0, 1, 0, 1);
INSERT INTO aimmodes VALUES (3, 'AIM Lambda', 0, 0, 0, 1);
INSERT INTO aimmodes VALUES (4, 'AIM Custom0', 1, 0, 0, 1);
INSERT INTO aimmodes VALUES (5, 'AIM Custom1', 1, 0, 0, 1);
INSERT INTO aimmodes VALUES (6, 'AIM WHEELSPEED', 0, 0, 0, 1);
INSERT INTO aimmodes VALUES (7, 'EGT', 0, 1, 0, 1);
INSERT INTO aimmodes VALUES (8, 'AIM Custom4', 1, 0, 0, 1);
-- AiM dash, bottom row.
INSERT INTO aimmodes VALUES (11, 'RPM', 0, 1, 1, 1);
INSERT INTO aimmodes VALUES (12, 'EGT', 0, 1, 1, 1);
INSERT INTO aimmodes VALUES (13, 'ANALOG', 0, 1, 1, 1);
INSERT INTO aimmodes VALUES (14, 'AIM RPM', 0, 0, 1, 1);
INSERT INTO aimmodes VALUES (15, 'AIM MAP', 0, 0, 1, 1);
INSERT INTO aimmodes VALUES (16, 'AIM EGT', 0, 0, 1, 1);
INSERT INTO aimmodes VALUES (17, 'AIM Custom2', 1, 0, 1, 1);
INSERT INTO aimmodes VALUES (18, 'AIM Custom3', 1, 0, 1, 1);
-- Orbel display, top row.
INSERT INTO aimmodes VALUES (21, 'Lambda', 0, 1, 0, 0);
INSERT INTO aimmodes VALUES (22, 'Afr', 0, 1, 0, 0);
INSERT INTO aimmodes VALUES (23, 'EGT', 0, 1, 0, 0);
INSERT INTO aimmodes VALUES (24, 'Blank C0', 1, 0, 0, 0);
INSERT INTO aimmodes VALUES (25, 'Blank C1', 1, 0, 0, 0);
INSERT INTO aimmodes VALUES (26, 'Blank.X', 0, 0, 0, 0);
INSERT INTO aimmodes VALUES (27, 'ANALOG', 0, 1, 0, 0);
INSERT INTO aimmodes VALUES (28, 'Blank C4', 1, 0, 0, 0);
-- Orbel display, bottom row.
INSERT INTO aimmodes VALUES (31, 'RPM', 0, 1, 1, 0);
INSERT INTO aimmodes VALUES (32, 'EGT', 0, 1, 1, 0);
INSERT INTO aimmodes VALUES (33, 'ANALOG', 0, 1, 1, 0);
INSERT INTO aimmodes VALUES (34, 'Lambda', 0, 1, 1, 0);
INSERT INTO aimmodes VALUES (35, 'Afr', 0, 1, 1, 0);
INSERT INTO aimmodes VALUES (36, 'Blank.X', 0, 0, 1, 0);
INSERT INTO aimmodes VALUES (37, 'Blank C2', 1, 0, 1, 0);
INSERT INTO aimmodes VALUES (38, 'Blank C3', 1, 0, 1, 0);

-- The dot positions by value. The top row has no value 2: its list's third entry is value 3.
CREATE TABLE aimdotposition (
    id INTEGER PRIMARY KEY,
    isbottom INTEGER NOT NULL,
    value INTEGER NOT NULL,
    title TEXT NOT NULL
);
INSERT INTO aimdotposition VALUES (1, 0, 0, 'XX.X');
INSERT INTO aimdotposition VALUES (2, 0, 1, 'X.XX');
INSERT INTO aimdotposition VALUES (3, 0, 2, 'INVALID');
INSERT INTO aimdotposition VALUES (4, 0, 3, 'No Dot');
INSERT INTO aimdotposition VALUES (5, 1, 0, 'XXX.X');
INSERT INTO aimdotposition VALUES (6, 1, 1, 'XX.XX');
INSERT INTO aimdotposition VALUES (7, 1, 2, 'X.XXX');
INSERT INTO aimdotposition VALUES (8, 1, 3, 'No Dot');

-- The channels an AiM dash sends, with the scaling that brings a raw value to the digits
-- shown: shown = (raw + b) * a, the dot placed by the row's title. The conversion text tells
-- the user what a raw value means.
CREATE TABLE aimchannels (
    channelname TEXT NOT NULL,
    channelid TEXT NOT NULL,
    a TEXT NOT NULL,
    b TEXT NOT NULL,
    conversion TEXT NOT NULL,
    dottop TEXT NOT NULL,
    dotbottom TEXT NOT NULL
);
INSERT INTO aimchannels VALUES ('Engine speed (1/min)', '1', '1.0', '0.0', 'y = x', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Wheel speed (km/h)', '5', '1.0', '0.0', 'y = x', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Oil pressure (bar)', '9', '0.1', '0.0', 'y = x/1000', 'X.XX', 'XX.XX');
INSERT INTO aimchannels VALUES ('Oil temperature (C)', '13', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Water temperature (C)', '17', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Fuel pressure (bar)', '21', '0.1', '0.0', 'y = x/1000', 'X.XX', 'XX.XX');
INSERT INTO aimchannels VALUES ('Battery voltage (V)', '33', '0.1', '0.0', 'y = x/1000', 'XX.X', 'XX.XX');
INSERT INTO aimchannels VALUES ('Throttle angle (%)', '45', '1.0', '0.0', 'y = x/10', 'XX.X', 'XXX.X');
INSERT INTO aimchannels VALUES ('Manifold pressure (mbar)', '69', '1.0', '0.0', 'y = x', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Air charge temperature (C)', '97', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Exhaust temperature (C)', '101', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Lambda', '105', '0.1', '0.0', 'y = x/1000', 'X.XX', 'XX.XX');
INSERT INTO aimchannels VALUES ('Fuel temperature (C)', '109', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'No Dot');
INSERT INTO aimchannels VALUES ('Gear', '113', '1.0', '-1.0', 'y = x - 1', 'No Dot', 'No Dot');

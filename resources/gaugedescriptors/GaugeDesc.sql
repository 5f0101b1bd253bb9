-- The gauge descriptors the program starts with: one per symbol type, their coloured
-- ranges, and the symbols with their groups; built into config/GaugeDesc.s3db. Values are
-- written as text, so the numeric columns carry numeric affinity.
BEGIN TRANSACTION;

CREATE TABLE descriptors (
  id INTEGER PRIMARY KEY,
  name VARCHAR(64) NOT NULL UNIQUE,
  type VARCHAR(32) NOT NULL,
  numformat VARCHAR(16) DEFAULT '%.0f',
  Lo FLOAT DEFAULT 0,
  Hi FLOAT DEFAULT 1000,
  scale INTEGER DEFAULT 1,
  MajorDiv INTEGER DEFAULT 10,
  MinorDiv INTEGER DEFAULT 5,
  StartAngle INTEGER DEFAULT 135,
  EndAngle INTEGER DEFAULT 405,
  unit VARCHAR(16),
  VD INTEGER DEFAULT 0,
  LD INTEGER DEFAULT 1,
  -- Where the dial puts its texts: sizes are fractions of its radius, places an angle in
  -- degrees from straight below and a distance in percent of the face radius.
  TickTextRadius FLOAT DEFAULT 0.6,
  TickTextHeight FLOAT DEFAULT 0.105,
  ValueTextHeight FLOAT DEFAULT 0.14,
  ValueAngle INTEGER DEFAULT 0,
  ValuePos INTEGER DEFAULT 42,
  UnitTextHeight FLOAT DEFAULT 0.09,
  UnitAngle INTEGER DEFAULT 0,
  UnitPos INTEGER DEFAULT 70,
  TitleTextHeight FLOAT DEFAULT 0.065,
  TitleAngle INTEGER DEFAULT 180,
  TitlePos INTEGER DEFAULT 38,
  -- The digital gauge's title band, a fraction of its height.
  TitleTextHeightDigi FLOAT DEFAULT 0.16
);

CREATE TABLE colored_areas (
  id INTEGER PRIMARY KEY,
  min FLOAT NOT NULL,
  max FLOAT NOT NULL,
  colorname VARCHAR(64),
  desc_id INTEGER NOT NULL REFERENCES descriptors (id)
);

CREATE TABLE symbolgroups (
  id INTEGER PRIMARY KEY,
  title VARCHAR(64) NOT NULL UNIQUE
);

CREATE TABLE symbols (
  name VARCHAR(64) NOT NULL UNIQUE,
  type VARCHAR(32) NOT NULL,
  title VARCHAR(64),
  group_id INTEGER REFERENCES symbolgroups (id)
);

INSERT INTO descriptors (id, name, type, numformat, Lo, Hi, scale, MajorDiv, MinorDiv, unit, LD) VALUES
  (1, 'defaultdesc', 'default', '%.0f', 0, 1000, 1, 10, 5, '', 0),
  (2, 'rpmGauge', 'rpm', '%.0f', 0, 8000, 1000, 8, 5, 'rpm', 0),
  (3, 'temperatureGauge', 'temperature', '%.0f', -40, 140, 1, 9, 2, '°C', 0),
  (4, 'pressureGauge', 'pressure', '%.0f', 0, 250, 1, 5, 5, 'kPa', 0),
  (5, 'lambdaGauge', 'lambda', '%.2f', 0.6, 1.4, 1, 8, 5, 'λ', 2),
  (6, 'percentGauge', 'percent', '%.0f', 0, 100, 1, 10, 2, '%', 0),
  (7, 'voltageGauge', 'voltage', '%.1f', 8, 16, 1, 8, 2, 'V', 1),
  (8, 'angleGauge', 'angle', '%.1f', -10, 50, 1, 6, 2, '°', 1),
  (9, 'adc255Gauge', 'adc', '%.0f', 0, 255, 1, 5, 5, '', 0),
  (10, 'wbo2Cal', 'oxygen', '%.1f', 0, 25, 1, 5, 5, '%', 1),
  -- Shares that run past 100 %: the warm-up enrichment, the O2 correction about 100 % and the
  -- volumetric efficiency of a tuned engine.
  (11, 'enrichmentGauge', 'enrichment', '%.0f', 100, 200, 1, 5, 2, '%', 0),
  (12, 'correctionGauge', 'correction', '%.0f', 70, 130, 1, 6, 2, '%', 0),
  (13, 'efficiencyGauge', 'efficiency', '%.0f', 0, 150, 1, 6, 5, '%', 0),
  -- The lock windows' gauges, over the range of the K5 firmware's channel: its advance of 0 to
  -- 50 degrees and its idle valve's opening. The valve has a type of its own, so that no
  -- other share takes this descriptor as the first of its type.
  (14, 'sparkGauge', 'angle', '%.1f', 0, 50, 1, 5, 2, '°', 0),
  (15, 'iacDCGauge', 'valve', '%.0f', 0, 100, 1, 10, 2, '%', 0);

INSERT INTO colored_areas (min, max, colorname, desc_id) VALUES
  (6500, 8000, 'red', 2),
  (-40, 60, 'blue', 3),
  (105, 140, 'red', 3),
  (0.6, 0.85, 'red', 5),
  (1.15, 1.4, 'yellow', 5),
  (8, 11.5, 'red', 7),
  (15, 16, 'red', 7),
  (20.81, 20.99, 'green', 10);

INSERT INTO symbolgroups (id, title) VALUES
  (1, 'Engine'), (2, 'Temperatures'), (3, 'Fuel'), (4, 'Ignition'), (5, 'Electrics');

INSERT INTO symbols (name, type, title, group_id) VALUES
  ('rpm', 'rpm', 'Engine speed', 1),
  ('throttle', 'percent', 'Throttle position', 1),
  ('map', 'pressure', 'Manifold pressure', 1),
  ('coolant', 'temperature', 'Coolant temperature', 2),
  ('airtemp', 'temperature', 'Intake air temperature', 2),
  ('lambda', 'lambda', 'Lambda', 3),
  ('lambdatarget', 'lambda', 'Lambda target', 3),
  ('ignition', 'angle', 'Ignition advance', 4),
  ('battery', 'voltage', 'Battery voltage', 5),
  ('secl', 'default', 'Seconds', 1),
  ('tps', 'percent', 'Throttle position', 1),
  ('clt', 'temperature', 'Coolant temperature', 2),
  ('mat', 'temperature', 'Manifold air temperature', 2),
  ('afr', 'default', 'Air-fuel ratio', 3),
  ('veCurr', 'efficiency', 'Volumetric efficiency', 3),
  ('egoCorr', 'correction', 'O2 correction', 3),
  ('warmCorr', 'enrichment', 'Warm-up enrichment', 3),
  ('dutyCycle', 'percent', 'Injector duty cycle', 3),
  ('advance', 'angle', 'Ignition advance', 4),
  ('batt', 'voltage', 'Battery voltage', 5),
  ('tpsADC', 'adc', 'Throttle sensor raw reading', 1),
  ('stallO2', 'oxygen', 'Oxygen in free air', 3),
  ('spark', 'angle', 'Ignition advance', 4),
  ('idleDC', 'valve', 'Idle valve duty cycle', 1),
  ('iacPos', 'valve', 'Idle valve position', 1);

COMMIT;

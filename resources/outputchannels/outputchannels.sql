-- The outputs of the K5 as the program shows and checks them; built into
-- config/outputchannels.s3db. An output code is types_id + 16 * channel_id.
-- Injector-group bit n drives injector channel n: the pins agree with the
-- injector output test of the ECU (eight rows, "InjGroup 0" to "InjGroup 7").
BEGIN TRANSACTION;

CREATE TABLE output_types (
  types_id INTEGER PRIMARY KEY CHECK (types_id BETWEEN 0 AND 14),
  name VARCHAR(16) NOT NULL UNIQUE,
  title VARCHAR(64) NOT NULL,
  type VARCHAR(64) NOT NULL,
  connector_type INTEGER NOT NULL CHECK (connector_type IN (18, 36)),
  current VARCHAR(8) NOT NULL
);

CREATE TABLE output_channels (
  type_id INTEGER NOT NULL REFERENCES output_types (types_id),
  channel_id INTEGER NOT NULL CHECK (channel_id BETWEEN 0 AND 7),
  pin VARCHAR(4) NOT NULL,
  PRIMARY KEY (type_id, channel_id)
);

CREATE TABLE injgrouppins (
  bit INTEGER PRIMARY KEY CHECK (bit BETWEEN 0 AND 7),
  pin VARCHAR(4) NOT NULL
);

CREATE TABLE ignitionmap (
  h2x INTEGER NOT NULL,
  dual INTEGER NOT NULL CHECK (dual IN (0, 1)),
  type_id INTEGER NOT NULL,
  channel_id INTEGER NOT NULL,
  PRIMARY KEY (dual, h2x),
  FOREIGN KEY (type_id, channel_id) REFERENCES output_channels (type_id, channel_id)
);

CREATE TABLE symbols (
  name VARCHAR(64) PRIMARY KEY,
  fullname VARCHAR(64) NOT NULL,
  dualsymbol VARCHAR(50) DEFAULT '',
  s_order INTEGER NOT NULL DEFAULT -1
);

INSERT INTO output_types VALUES (0, 'inj', 'Injector', 'Saturated injector driver, low side', 36, '2');
INSERT INTO output_types VALUES (1, 'ign', 'Ignition', 'Logic-level coil driver', 36, '0.02');
INSERT INTO output_types VALUES (2, 'lsd', 'Low side switch', 'General purpose low side switch', 36, '1');
INSERT INTO output_types VALUES (3, 'pwm', 'PWM output', 'Low side driver for solenoid valves', 18, '3');
INSERT INTO output_types VALUES (4, 'stp', 'Stepper', 'Idle stepper motor phase', 18, '0.75');
INSERT INTO output_types VALUES (5, 'hsd', 'High side switch', 'High side switch for relays', 18, '5');

-- Injectors, in injector-group order.
INSERT INTO output_channels VALUES (0, 0, '7');
INSERT INTO output_channels VALUES (0, 1, '19');
INSERT INTO output_channels VALUES (0, 2, '8');
INSERT INTO output_channels VALUES (0, 3, '20');
INSERT INTO output_channels VALUES (0, 4, '9');
INSERT INTO output_channels VALUES (0, 5, '18');
INSERT INTO output_channels VALUES (0, 6, '6');
INSERT INTO output_channels VALUES (0, 7, '17');
-- Coil drivers.
INSERT INTO output_channels VALUES (1, 0, '1');
INSERT INTO output_channels VALUES (1, 1, '2');
INSERT INTO output_channels VALUES (1, 2, '3');
INSERT INTO output_channels VALUES (1, 3, '4');
INSERT INTO output_channels VALUES (1, 4, '13');
INSERT INTO output_channels VALUES (1, 5, '14');
INSERT INTO output_channels VALUES (1, 6, '15');
INSERT INTO output_channels VALUES (1, 7, '16');
INSERT INTO output_channels VALUES (2, 0, '10');
INSERT INTO output_channels VALUES (2, 1, '11');
INSERT INTO output_channels VALUES (2, 2, '21');
INSERT INTO output_channels VALUES (2, 3, '22');
INSERT INTO output_channels VALUES (3, 0, '5');
INSERT INTO output_channels VALUES (3, 1, '6');
INSERT INTO output_channels VALUES (3, 2, '7');
INSERT INTO output_channels VALUES (3, 3, '8');
INSERT INTO output_channels VALUES (4, 0, '1');
INSERT INTO output_channels VALUES (4, 1, '2');
INSERT INTO output_channels VALUES (4, 2, '3');
INSERT INTO output_channels VALUES (4, 3, '4');
INSERT INTO output_channels VALUES (5, 0, '9');
INSERT INTO output_channels VALUES (5, 1, '10');

INSERT INTO injgrouppins VALUES (0, '7');
INSERT INTO injgrouppins VALUES (1, '19');
INSERT INTO injgrouppins VALUES (2, '8');
INSERT INTO injgrouppins VALUES (3, '20');
INSERT INTO injgrouppins VALUES (4, '9');
INSERT INTO injgrouppins VALUES (5, '18');
INSERT INTO injgrouppins VALUES (6, '6');
INSERT INTO injgrouppins VALUES (7, '17');

-- Single coils: ignition output n on coil driver n.
INSERT INTO ignitionmap VALUES (0, 0, 1, 0);
INSERT INTO ignitionmap VALUES (1, 0, 1, 1);
INSERT INTO ignitionmap VALUES (2, 0, 1, 2);
INSERT INTO ignitionmap VALUES (3, 0, 1, 3);
INSERT INTO ignitionmap VALUES (4, 0, 1, 4);
INSERT INTO ignitionmap VALUES (5, 0, 1, 5);
INSERT INTO ignitionmap VALUES (6, 0, 1, 6);
INSERT INTO ignitionmap VALUES (7, 0, 1, 7);
-- Dual coils: ignition output n on the driver pair 2n+1 and 2n below it.
INSERT INTO ignitionmap VALUES (0, 1, 1, 1);
INSERT INTO ignitionmap VALUES (1, 1, 1, 3);
INSERT INTO ignitionmap VALUES (2, 1, 1, 5);
INSERT INTO ignitionmap VALUES (3, 1, 1, 7);

INSERT INTO symbols VALUES ('fan_channel', 'Fan channel', '', 0);
INSERT INTO symbols VALUES ('pump_channel', 'Fuel pump channel', '', 1);
INSERT INTO symbols VALUES ('iac_sol_channel', 'Idle valve channel', '', 2);
INSERT INTO symbols VALUES ('boost_channel', 'Boost control channel', '', 3);
INSERT INTO symbols VALUES ('vvti_channel', 'Camshaft Intake channel', 'camshaft_out_type', 4);
INSERT INTO symbols VALUES ('camshaft_ex_channel', 'Camshaft Exhaust channel', 'camshaft_out_type', 5);
INSERT INTO symbols VALUES ('tacho_channel', 'Tachometer output channel', '', 6);

COMMIT;

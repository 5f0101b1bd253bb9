-- The flag descriptors the program starts with: the states of the engine's status bits and
-- their colours; built into config/QuorFlags.s3db.
BEGIN TRANSACTION;

CREATE TABLE groups (
  id INTEGER PRIMARY KEY,
  title VARCHAR(32)
);

CREATE TABLE flags (
  id INTEGER PRIMARY KEY,
  name VARCHAR(64),
  title VARCHAR(32),
  autosize TINYINT DEFAULT '0',
  group_id INTEGER DEFAULT '1' REFERENCES groups (id),
  help_file VARCHAR(255)
);

CREATE TABLE states (
  id INTEGER PRIMARY KEY,
  flag_id INTEGER REFERENCES flags (id),
  value TINYINT,
  text VARCHAR(32),
  fgcolor VARCHAR(32),
  bgcolor VARCHAR(32),
  fgcolor2 VARCHAR(32),
  bgcolor2 VARCHAR(32),
  img VARCHAR(64),
  img2 VARCHAR(64),
  flash_time_ms INTEGER DEFAULT '0'
);

INSERT INTO groups (id, title) VALUES (1, 'Engine');

-- "status" is the sample K5's status byte, whose low bit is set while the engine turns.
INSERT INTO flags (id, name, title, autosize, group_id) VALUES
  (1, 'isRunning', 'Engine', 0, 1),
  (2, 'status', 'ECU status', 0, 1);

INSERT INTO states (flag_id, value, text, fgcolor, bgcolor, fgcolor2, bgcolor2, flash_time_ms) VALUES
  (1, 0, 'Stopped', '#FFFFFF', '#808080', NULL, NULL, 0),
  (1, 1, 'Running', '#000000', '#00C000', NULL, NULL, 0),
  (2, 0, 'Stopped', '#FFFFFF', '#808080', NULL, NULL, 0),
  (2, 1, 'Running', '#000000', '#00C000', NULL, NULL, 0);

COMMIT;

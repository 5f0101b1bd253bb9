-- The tool bars the program starts with: the main bar with every tool key but the gauge group's
-- and a flag, and the bar of the gauge-group icons, one for each shipped group. Icon items name
-- their tool by key; param1 is the tool's parameter (for a gauge-group icon the id of its group).
-- Flag items name the flag they show; size is the flag's width.
CREATE TABLE toolbars (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  bitmap_size INTEGER NOT NULL DEFAULT 24
);
CREATE TABLE items (
  id INTEGER PRIMARY KEY,
  toolbar_id INTEGER NOT NULL REFERENCES toolbars(id),
  type TEXT NOT NULL,
  name TEXT NOT NULL DEFAULT '',
  param1 TEXT NOT NULL DEFAULT '',
  size INTEGER NOT NULL DEFAULT 0
);
INSERT INTO toolbars (id, name, bitmap_size) VALUES (1, 'Main', 24);
INSERT INTO toolbars (id, name, bitmap_size) VALUES (2, 'Gauge Groups', 24);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'ECUState', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'Devices', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'InputSource', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'SerialMode', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Separator', '', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'StaticControl', 'Read', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'StaticControl', 'Write', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'StaticControl', 'Burn', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'ConfigValidate', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Separator', '', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'isLogging', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'isAdvLogging', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Separator', '', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'Play', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'Pause', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'Stop', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'PlaySpeed', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'Repeat', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Separator', '', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'GPS', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Icon', 'EditMode', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Separator', '', '', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (1, 'Flag', 'status', '', 100);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (2, 'Icon', 'GaugeGroup', '1', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (2, 'Icon', 'GaugeGroup', '2', 0);
INSERT INTO items (toolbar_id, type, name, param1, size) VALUES (2, 'Icon', 'GaugeGroup', '3', 0);

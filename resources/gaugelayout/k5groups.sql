-- The gauge groups the program starts with; made by tools/make_gauge_layout.py.
BEGIN TRANSACTION;

CREATE TABLE groups (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  name VARCHAR(64),
  short_name VARCHAR(32),
  hotkey VARCHAR(16),
  sticked INTEGER(1) DEFAULT '0',
  theme VARCHAR(32),
  show_on_startup INTEGER(1) DEFAULT '0',
  show_on_startup_offline_cfg INTEGER(1) DEFAULT '0',
  show_on_startup_online INTEGER(1) DEFAULT '0',
  floated INTEGER(1) DEFAULT '1',
  settofocus_gaugeid INTEGER DEFAULT '-1'
);

CREATE TABLE multigauge (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  gauge_id INTEGER,
  type VARCHAR(32),
  name VARCHAR(32)
);

INSERT INTO groups (id, name, short_name, hotkey, sticked, theme, show_on_startup, show_on_startup_offline_cfg, show_on_startup_online, floated, settofocus_gaugeid) VALUES (1, 'Engine', 'ENG', '', 0, 'Gold', 1, 1, 1, 0, -1);
INSERT INTO groups (id, name, short_name, hotkey, sticked, theme, show_on_startup, show_on_startup_offline_cfg, show_on_startup_online, floated, settofocus_gaugeid) VALUES (2, 'Log review', 'LOG', '', 0, 'Gold', 0, 0, 0, 0, -1);
INSERT INTO groups (id, name, short_name, hotkey, sticked, theme, show_on_startup, show_on_startup_offline_cfg, show_on_startup_online, floated, settofocus_gaugeid) VALUES (3, 'Warm-up', 'WRM', '', 0, 'Gold', 0, 0, 0, 0, -1);

COMMIT;

-- Where the gauges of the shipped groups stand on a 1280x1024 screen; made by
-- tools/make_gauge_layout.py. Other screens scale these by their width.
BEGIN TRANSACTION;

CREATE TABLE gauges (
  id INTEGER PRIMARY KEY,
  name VARCHAR(64),
  type VARCHAR(32),
  x INTEGER,
  y INTEGER,
  width INTEGER,
  height INTEGER,
  descriptor VARCHAR(64),
  theme VARCHAR(32),
  group_id INTEGER
);

INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (1, 'rpm', 'QuorGauge', 0, 0, 230, 230, 'rpmGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (2, 'map', 'QuorGauge', 240, 0, 230, 230, 'pressureGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (3, 'clt', 'ArcBar', 480, 0, 300, 100, 'temperatureGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (4, 'tps', 'ArcBar', 480, 120, 300, 100, 'percentGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (5, 'lambda', 'Digital', 790, 0, 180, 100, 'lambdaGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (6, 'rpm', 'Digital', 790, 120, 180, 100, 'rpmGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (7, 'graph', 'MultiGraph', 0, 240, 970, 330, '1', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (8, 'graph', 'MultiGraph', 0, 0, 970, 480, '1', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (9, 'rpm', 'Digital', 0, 490, 180, 90, 'rpmGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (10, 'map', 'Digital', 190, 490, 180, 90, 'pressureGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (11, 'tps', 'Digital', 380, 490, 180, 90, 'percentGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (12, 'lambda', 'Digital', 570, 490, 180, 90, 'lambdaGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (13, 'clt', 'QuorGauge', 0, 0, 230, 230, 'temperatureGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (14, 'mat', 'QuorGauge', 240, 0, 230, 230, 'temperatureGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (15, 'warmCorr', 'ArcBar', 480, 0, 300, 100, 'defaultdesc', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (16, 'egoCorr', 'ArcBar', 480, 120, 300, 100, 'percentGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (17, 'batt', 'Digital', 790, 0, 180, 100, 'voltageGauge', '', 3);

COMMIT;

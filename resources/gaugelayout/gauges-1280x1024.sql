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

INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (1, 'rpm', 'QuorGauge', 0, 0, 220, 220, 'rpmGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (2, 'map', 'QuorGauge', 230, 0, 220, 220, 'pressureGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (3, 'clt', 'ArcBar', 460, 0, 300, 100, 'temperatureGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (4, 'tps', 'ArcBar', 460, 120, 300, 100, 'percentGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (5, 'lambda', 'Digital', 770, 0, 220, 110, 'lambdaGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (6, 'map', 'Digital', 770, 120, 220, 110, 'pressureGauge', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (7, 'graph', 'MultiGraph', 0, 240, 990, 290, '1', '', 1);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (8, 'graph', 'MultiGraph', 0, 0, 980, 480, '1', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (9, 'map', 'Digital', 0, 490, 220, 110, 'pressureGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (10, 'tps', 'Digital', 230, 490, 220, 110, 'percentGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (11, 'lambda', 'Digital', 460, 490, 220, 110, 'lambdaGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (12, 'clt', 'Digital', 690, 490, 220, 110, 'temperatureGauge', '', 2);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (13, 'clt', 'QuorGauge', 0, 0, 220, 220, 'temperatureGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (14, 'mat', 'QuorGauge', 230, 0, 220, 220, 'temperatureGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (15, 'warmCorr', 'ArcBar', 460, 0, 300, 100, 'enrichmentGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (16, 'egoCorr', 'ArcBar', 460, 120, 300, 100, 'correctionGauge', '', 3);
INSERT INTO gauges (id, name, type, x, y, width, height, descriptor, theme, group_id) VALUES (17, 'batt', 'Digital', 770, 0, 220, 110, 'voltageGauge', '', 3);

COMMIT;

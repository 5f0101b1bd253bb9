-- The expressions the program starts with; made by tools/make_expressions.py.
BEGIN TRANSACTION;

CREATE TABLE expressions ( coloring_type INTEGER , expression_name VARCHAR(255) NOT NULL, expression TEXT, isexpression INTEGER DEFAULT '0' NULL);
CREATE TABLE expression_colors ( coloring_type INTEGER, value FLOAT, color VARCHAR(6) );

INSERT INTO expressions (expression_name, expression, isexpression) VALUES ('default_expression', 'veCurr * lambda / 1.0', 1);

COMMIT;

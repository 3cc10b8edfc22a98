CREATE TABLE entries(id INTEGER PRIMARY KEY, data BLOB);
INSERT INTO entries VALUES(1, x'00ff00ff');
CREATE INDEX entries_data ON entries(data);

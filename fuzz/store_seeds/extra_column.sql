CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value, owner TEXT NOT NULL) WITHOUT ROWID;
INSERT INTO entries VALUES('intro', 1, 'someone');

CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
INSERT INTO entries VALUES('intro', 1), ('playerSave', '{"objectId":"Xy12Ab34Cd","level":30}');
PRAGMA journal_mode=WAL;

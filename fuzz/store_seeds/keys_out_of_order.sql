-- Rows laid down in one order and the table then declared with another: SQLite's quick
-- check passes, a look-up by key misses.
CREATE TABLE entries(key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
INSERT INTO entries VALUES('intro', 1), ('playerSave', '{"objectId":"LOCAL","level":9}'), ('Version', 1);
PRAGMA writable_schema=ON;
UPDATE sqlite_schema SET sql = 'CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID'
  WHERE name = 'entries';
PRAGMA writable_schema=OFF;

-- Cloud values are the game's encrypted saves: compressing them costs CPU on every write and gains nothing.
ALTER TABLE cloud_values ALTER COLUMN value SET STORAGE EXTERNAL;

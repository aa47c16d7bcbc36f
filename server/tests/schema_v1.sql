-- The schema of the first, single-process server's SQLite files (schema_version 1), kept as it
-- was so the upgrade tests can make such a file and check that a newer server keeps its data.

CREATE TABLE schema_version (
    version INTEGER NOT NULL
);
INSERT INTO schema_version (version) VALUES (1);

-- Values the server makes for itself, such as the secret that signs session cookies: kept per
-- database so sessions survive a restart and no secret lives in the repository.
CREATE TABLE settings (
    name  TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

-- Members log in with their e-mail address; passwords only as salted scrypt hashes.
CREATE TABLE members (
    id            INTEGER PRIMARY KEY,
    user_name     TEXT NOT NULL UNIQUE COLLATE NOCASE,
    password_hash TEXT NOT NULL,
    created_at    TEXT NOT NULL
);

-- One row per accepted registration. flags: 1 = the game reported a changed score (sent as a
-- negative number), 2 = the program file is not one of the accepted builds. Only rows with
-- flags 0 count in the competition. request_digest makes a replayed request a no-op.
CREATE TABLE registrations (
    id              INTEGER PRIMARY KEY,
    member_id       INTEGER NOT NULL REFERENCES members (id),
    score           INTEGER NOT NULL,
    best_game_time  INTEGER NOT NULL,  -- milliseconds
    total_play_time INTEGER NOT NULL,  -- milliseconds
    computer_id     TEXT NOT NULL,
    build           TEXT,              -- name of the accepted build, NULL when unknown
    program_size    INTEGER NOT NULL,
    program_crc32   INTEGER NOT NULL,
    system          TEXT NOT NULL,
    clock_rate      INTEGER NOT NULL,
    received_at     TEXT NOT NULL,     -- UTC, ISO 8601
    flags           INTEGER NOT NULL DEFAULT 0,
    request_digest  TEXT NOT NULL UNIQUE
);
CREATE INDEX registrations_by_member ON registrations (member_id);
CREATE INDEX registrations_counted ON registrations (flags, score);

-- "Send the game to a friend" requests. Nothing is mailed; they are only recorded.
CREATE TABLE send_game_requests (
    id          INTEGER PRIMARY KEY,
    computer_id TEXT NOT NULL,
    game_id     TEXT NOT NULL,
    sender      TEXT NOT NULL,
    recipient   TEXT NOT NULL,
    received_at TEXT NOT NULL
);

-- Players, sessions, scores, cloud values, analytics events, topic messages and stored answers of retried writes.
-- Times are seconds since the epoch, taken from the server's clock.
CREATE TABLE players (
    id          bigserial PRIMARY KEY,
    device_hash bytea  NOT NULL UNIQUE,
    name        text   NOT NULL,
    created_at  bigint NOT NULL
);

CREATE TABLE sessions (
    token_hash bytea  PRIMARY KEY,
    player_id  bigint NOT NULL REFERENCES players (id),
    expires_at bigint NOT NULL
);
CREATE INDEX sessions_player ON sessions (player_id);

-- Every accepted score, with the run it was replayed from when there was one.
CREATE TABLE scores (
    id         bigserial PRIMARY KEY,
    board      text    NOT NULL,
    player_id  bigint  NOT NULL REFERENCES players (id),
    score      bigint  NOT NULL,
    verified   boolean NOT NULL,
    run        text,
    created_at bigint  NOT NULL
);
CREATE INDEX scores_board_player ON scores (board, player_id);

-- The best score of each player on each board: what a Redis board is rebuilt from.
CREATE TABLE best_scores (
    board      text   NOT NULL,
    player_id  bigint NOT NULL REFERENCES players (id),
    score      bigint NOT NULL,
    updated_at bigint NOT NULL,
    PRIMARY KEY (board, player_id)
);

CREATE TABLE cloud_values (
    player_id  bigint NOT NULL REFERENCES players (id),
    key        text   NOT NULL,
    value      bytea  NOT NULL,
    version    bigint NOT NULL,
    updated_at bigint NOT NULL,
    PRIMARY KEY (player_id, key)
);

CREATE TABLE events (
    id          bigserial PRIMARY KEY,
    player_id   bigint NOT NULL,
    name        text   NOT NULL,
    time        bigint NOT NULL,
    params      jsonb  NOT NULL,
    received_at bigint NOT NULL
);
CREATE INDEX events_time ON events (time);

CREATE TABLE topic_messages (
    id         bigserial PRIMARY KEY,
    topic      text   NOT NULL,
    message    jsonb  NOT NULL,
    created_at bigint NOT NULL
);
CREATE INDEX topic_messages_topic ON topic_messages (topic, id);

-- The first answer to a write sent with an Idempotency-Key, returned again to a retry of it.
CREATE TABLE idempotency (
    player_id  bigint NOT NULL,
    key        text   NOT NULL,
    route      text   NOT NULL,
    status     int    NOT NULL,
    body       text   NOT NULL,
    created_at bigint NOT NULL,
    PRIMARY KEY (player_id, key)
);

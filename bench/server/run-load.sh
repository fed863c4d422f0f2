#!/usr/bin/env bash
# The service's load figures in one run: a scratch PostgreSQL and Redis, brindle-server pinned to 4 cores, a board of
# 1,000,000 players, then each route for at most SECONDS (and a bounded number of requests) from the load generator
# on 4 other cores, plus redis-benchmark's ZADD on the same Redis. Loopback and Unix sockets only. Each route runs
# twice where it has a goal: as fast as answers come (its most), then paced at the goal's rate (its latency there).
# usage: bench/server/run-load.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=${1:-build}
SECONDS_EACH=${2:-10}
SERVER_CPUS=${SERVER_CPUS:-0-3}
LOAD_CPUS=${LOAD_CPUS:-4-7}
STORE_CPUS=${STORE_CPUS:-8-13}
PORT=${PORT:-8799}
LOAD="$BUILD/bench/server/server_load"
dir=$(mktemp -d "${TMPDIR:-/tmp}/brindle-load.XXXXXX")
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null || true
  scripts/scratch-db.sh stop "$dir"
  rm -rf "$dir"
}
trap cleanup EXIT
taskset -c "$STORE_CPUS" scripts/scratch-db.sh start "$dir"
set -a
. "$dir/env"
BRINDLE_SERVER_LISTEN=127.0.0.1:$PORT
BRINDLE_SERVER_TOKEN_SECRET=$(head -c 24 /dev/urandom | base64)
BRINDLE_SERVER_BOARDS=COMPETITION,CLASSIC
BRINDLE_SERVER_IO_THREADS=4
BRINDLE_SERVER_WORKER_THREADS=64
BRINDLE_SERVER_QUICK_WORKER_THREADS=8
BRINDLE_SERVER_SCORE_WRITERS=4
BRINDLE_SERVER_POSTGRES_POOL_SIZE=48
BRINDLE_SERVER_REDIS_POOL_SIZE=48
# One client address and a thousand players from one machine: the per-address limit would count them all.
BRINDLE_SERVER_RATE_LIMIT_PER_PLAYER=0
BRINDLE_SERVER_RATE_LIMIT_PER_ADDRESS=0
BRINDLE_SERVER_RATE_LIMIT_SIGN_IN_PER_ADDRESS=0
set +a
psql() { command psql "$BRINDLE_SERVER_POSTGRES_URL" -qAt "$@"; }
start_server() {
  [ -n "$server_pid" ] && { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; }
  env "$@" taskset -c "$SERVER_CPUS" "$BUILD/src/server/brindle-server" >"$dir/server.out" 2>>"$dir/server.err" &
  server_pid=$!
  for _ in $(seq 1 100); do grep -q listening "$dir/server.out" 2>/dev/null && return 0; sleep 0.1; done
  echo "server did not start" >&2; cat "$dir/server.err" >&2; exit 1
}
load() { taskset -c "$LOAD_CPUS" "$LOAD" --port "$PORT" --seconds "$SECONDS_EACH" "$@"; }

start_server
echo "== load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== sign-ins";                       load --route signin --connections 64 --requests 200000 --prefix g
echo "== plain score posts (CLASSIC)";    load --route score --board CLASSIC --connections 64 --players 1000 --requests 400000 --prefix s
echo "== the same at 20,000/s";           load --route score --board CLASSIC --connections 64 --players 1000 --requests 400000 --prefix s --rate 20000
echo "== verified rank-run posts";        load --route run --board COMPETITION --connections 64 --players 1000 --requests 100000 --prefix r
echo "== the same at 2,000/s";            load --route run --board COMPETITION --connections 64 --players 1000 --requests 100000 --prefix r --rate 2000
echo "== cloud puts of 110 KB";           load --route cloud --bytes 112640 --connections 32 --players 1000 --requests 60000 --prefix c
echo "== a board of 1,000,000 players"
psql -c "INSERT INTO players (device_hash, name, created_at) SELECT sha256(('seed-' || g)::bytea), 'Seed ' || g, 0 FROM generate_series(1, 1000000) g;
         INSERT INTO best_scores (board, player_id, score, updated_at) SELECT 'COMPETITION', id, hashtext(id::text) & 1048575, 0 FROM players WHERE name LIKE 'Seed %';"
redis-cli -s "${BRINDLE_SERVER_REDIS_URL#unix://}" DEL "{lb:COMPETITION}" "{lb:COMPETITION}:ready" >/dev/null
# Unverified posts only to put the load players on the big board.
start_server BRINDLE_SERVER_ACCEPT_UNVERIFIED_SCORES=true
t0=$(date +%s.%N)
tok=$(curl -s -XPOST "127.0.0.1:$PORT/v1/auth/device" -d '{"deviceId":"device-rebuild","name":"R"}' | sed 's/.*"token":"\([^"]*\)".*/\1/')
curl -s -o /dev/null "127.0.0.1:$PORT/v1/leaderboards/COMPETITION/top" -H "Authorization: Bearer $tok"
echo "rebuild of the board from PostgreSQL, first answer: $(echo "$(date +%s.%N) - $t0" | bc) s"
echo "== top page + own rank, 1M board";  load --route top --board COMPETITION --connections 64 --players 1000 --requests 800000 --prefix t
echo "== the same at 40,000/s";           load --route top --board COMPETITION --connections 64 --players 1000 --requests 800000 --prefix t --rate 40000
echo "== healthz (wrk)";                  taskset -c "$LOAD_CPUS" wrk -t4 -c64 -d"${SECONDS_EACH}s" --latency "http://127.0.0.1:$PORT/healthz" | grep -E "Requests/sec|99%"
echo "== redis-benchmark ZADD (same Redis)"
taskset -c "$LOAD_CPUS" redis-benchmark -s "${BRINDLE_SERVER_REDIS_URL#unix://}" -t zadd -n 400000 -c 64 -q 2>&1 | tr '\r' '\n' | tail -n 2
echo "== load average $(cut -d' ' -f1-3 /proc/loadavg)"

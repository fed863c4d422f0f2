#!/usr/bin/env bash
# A scratch PostgreSQL and Redis in one folder, reachable only through Unix sockets in that folder.
#
#   scratch-db.sh start DIR          initdb (first time) and start both; writes DIR/env
#   scratch-db.sh stop DIR           stop both (also what `run` does on exit)
#   scratch-db.sh pg-stop DIR | pg-start DIR | redis-kill DIR | redis-start DIR   (fault tests)
#   scratch-db.sh run -- CMD ARGS    a fresh pair in a temporary folder for CMD, removed afterwards
#
# DIR/env holds BRINDLE_SERVER_POSTGRES_URL and BRINDLE_SERVER_REDIS_URL for the server and the tests.
set -euo pipefail

PG_BIN="${PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}"
if [ ! -x "$PG_BIN/initdb" ]; then
  echo "scratch-db: no PostgreSQL server binaries (apt-get install postgresql)" >&2
  exit 1
fi

# PostgreSQL refuses to run as root: then it runs as the postgres account, which owns the folder.
as_pg() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

pg_start() {
  local dir=$1
  as_pg "$PG_BIN/pg_ctl" -D "$dir/pg" -l "$dir/pg.log" -w -t 30 \
    -o "-c listen_addresses='' -k $dir/sock -c max_connections=300 -c shared_buffers=256MB" start >/dev/null
}

redis_start() {
  local dir=$1
  redis-server --port 0 --unixsocket "$dir/sock/redis.sock" --unixsocketperm 700 --daemonize yes \
    --pidfile "$dir/redis.pid" --dir "$dir" --save '' --appendonly no --logfile "$dir/redis.log" >/dev/null
  for _ in $(seq 1 100); do
    if redis-cli -s "$dir/sock/redis.sock" ping >/dev/null 2>&1; then return 0; fi
    sleep 0.05
  done
  echo "scratch-db: redis did not start (see $dir/redis.log)" >&2
  return 1
}

redis_kill() {
  local dir=$1
  if [ -f "$dir/redis.pid" ]; then
    local pid
    pid=$(cat "$dir/redis.pid")
    kill -9 "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    rm -f "$dir/redis.pid" "$dir/sock/redis.sock"
  fi
}

start() {
  local dir=$1
  mkdir -p "$dir/sock"
  if [ "$(id -u)" -eq 0 ]; then chown postgres "$dir" "$dir/sock"; chmod 755 "$dir"; fi
  if [ ! -f "$dir/pg/PG_VERSION" ]; then
    as_pg "$PG_BIN/initdb" -D "$dir/pg" -U brindle -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; return 1; }
  fi
  pg_start "$dir"
  as_pg "$PG_BIN/psql" -h "$dir/sock" -U brindle -d postgres -qtAc "SELECT 1 FROM pg_database WHERE datname='brindle'" |
    grep -q 1 || as_pg "$PG_BIN/createdb" -h "$dir/sock" -U brindle brindle
  redis_start "$dir"
  cat >"$dir/env" <<ENV
BRINDLE_SERVER_POSTGRES_URL=postgresql://brindle@/brindle?host=$dir/sock
BRINDLE_SERVER_REDIS_URL=unix://$dir/sock/redis.sock
BRINDLE_SCRATCH_DIR=$dir
ENV
}

stop() {
  local dir=$1
  redis_kill "$dir"
  if [ -f "$dir/pg/postmaster.pid" ]; then
    as_pg "$PG_BIN/pg_ctl" -D "$dir/pg" -m immediate -w stop >/dev/null 2>&1 || true
  fi
}

cmd=${1:-}
shift || true
case "$cmd" in
  start) start "$1" ;;
  stop) stop "$1" ;;
  pg-stop) as_pg "$PG_BIN/pg_ctl" -D "$1/pg" -m fast -w stop >/dev/null ;;
  pg-start) pg_start "$1" ;;
  redis-kill) redis_kill "$1" ;;
  redis-start) redis_start "$1" ;;
  run)
    [ "${1:-}" = "--" ] && shift
    dir=$(mktemp -d "${TMPDIR:-/tmp}/brindle-scratch.XXXXXX")
    trap 'stop "$dir"; rm -rf "$dir"' EXIT
    trap 'exit 130' INT TERM
    start "$dir"
    set -a
    # shellcheck disable=SC1091
    . "$dir/env"
    set +a
    status=0
    "$@" || status=$?
    exit $status
    ;;
  *)
    sed -n '2,9p' "$0" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# `make server-run`: a scratch PostgreSQL and Redis under build/server-run, the schema, and brindle-server on
# 127.0.0.1:${BRINDLE_SERVER_PORT:-8787}. Ctrl+C (or SIGTERM) stops all three.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
DIR="$(pwd)/$BUILD/server-run"
PORT=${BRINDLE_SERVER_PORT:-8787}
SERVER="$BUILD/src/server/brindle-server"
SCRATCH=scripts/scratch-db.sh

mkdir -p "$DIR"
umask 077
# Secrets of this scratch service, made once and kept beside its data (never the shipped example).
[ -s "$DIR/token-secret" ] || head -c 32 /dev/urandom | base64 | tr -d '\n=' >"$DIR/token-secret"
[ -s "$DIR/admin-token" ] || head -c 32 /dev/urandom | base64 | tr -d '\n=/+' >"$DIR/admin-token"
umask 022

server_pid=""
cleanup() {
  trap - EXIT INT TERM
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  "$SCRATCH" stop "$DIR"
  echo "server-run: stopped"
}
trap cleanup EXIT
trap 'exit 0' INT TERM

"$SCRATCH" start "$DIR"
set -a
# shellcheck disable=SC1091
. "$DIR/env"
set +a
export BRINDLE_SERVER_LISTEN="127.0.0.1:$PORT"
export BRINDLE_SERVER_TOKEN_SECRET="$(cat "$DIR/token-secret")"
export BRINDLE_SERVER_ADMIN_TOKEN_SHA256="$(printf %s "$(cat "$DIR/admin-token")" | sha256sum | cut -d' ' -f1)"
export BRINDLE_SERVER_CONTENT_DIR="${BRINDLE_SERVER_CONTENT_DIR:-$(pwd)/assets}"

"$SERVER" migrate
"$SERVER" >"$DIR/server.out" &
server_pid=$!
for _ in $(seq 1 100); do
  if curl -sf "http://127.0.0.1:$PORT/readyz" >/dev/null 2>&1; then
    echo "listening on http://127.0.0.1:$PORT"
    echo "server-run: admin token in $DIR/admin-token; data in $DIR; Ctrl+C stops"
    wait "$server_pid"
    server_pid=""
    exit 0
  fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "server-run: brindle-server did not start" >&2
    exit 1
  fi
  sleep 0.1
done
echo "server-run: brindle-server did not become ready" >&2
exit 1

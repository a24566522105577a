#!/usr/bin/env bash
# Source this file: starts a throwaway PostgreSQL server in a fresh folder
# (loopback and a unix socket only) and exports PGHOST, PGPORT, PGUSER,
# PGPASSWORD, PGDATABASE, and KV_PG_SERVERLOG (the server's log, which tests
# read). pg_wegwerf_stop stops it and removes the folder.

pg_wegwerf_start() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$bin" ] || { echo "PostgreSQL-Server nicht installiert" >&2; return 1; }
  PG_WEGWERF_DIR=$(mktemp -d /tmp/kvpg.XXXXXX)
  chmod 755 "$PG_WEGWERF_DIR"
  local pw
  pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  printf '%s\n' "$pw" > "$PG_WEGWERF_DIR/pwfile"
  local als=()
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$PG_WEGWERF_DIR" "$PG_WEGWERF_DIR/pwfile"
    als=(runuser -u postgres --)
  fi
  "${als[@]}" "$bin/initdb" -D "$PG_WEGWERF_DIR/data" -U kv_test --pwfile="$PG_WEGWERF_DIR/pwfile" \
      -A scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$PG_WEGWERF_DIR/initdb.log" 2>&1 \
    || { cat "$PG_WEGWERF_DIR/initdb.log" >&2; return 1; }
  rm -f "$PG_WEGWERF_DIR/pwfile"
  local port
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()')
  "${als[@]}" "$bin/pg_ctl" -D "$PG_WEGWERF_DIR/data" -w -l "$PG_WEGWERF_DIR/server.log" \
      -o "-k $PG_WEGWERF_DIR -c listen_addresses=127.0.0.1 -p $port -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$PG_WEGWERF_DIR/server.log" >&2; return 1; }
  PG_WEGWERF_BIN=$bin
  export PGHOST=127.0.0.1 PGPORT=$port PGUSER=kv_test PGPASSWORD=$pw PGDATABASE=postgres
  export KV_PG_SERVERLOG=$PG_WEGWERF_DIR/server.log
}

pg_wegwerf_stop() {
  [ -n "${PG_WEGWERF_DIR:-}" ] || return 0
  local als=()
  [ "$(id -u)" -eq 0 ] && als=(runuser -u postgres --)
  "${als[@]}" "$PG_WEGWERF_BIN/pg_ctl" -D "$PG_WEGWERF_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_WEGWERF_DIR"
  unset PG_WEGWERF_DIR KV_PG_SERVERLOG
}

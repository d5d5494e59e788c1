#!/usr/bin/env bash
# A throw-away MariaDB server on 127.0.0.1 for the tests: its own data folder, port and socket,
# never the system's server.
#   mariadb.sh start DIR PORT    initialise (first time) and start; waits until it answers
#   mariadb.sh stop DIR
# ZOZIR_MARIADB_DURABLE=1 starts it as a shop's server runs (every commit on disk), for
# benchmarks; by default the tests' server trades that for speed.
set -euo pipefail
cmd=$1 dir=$2
case "$cmd" in
start)
  port=$3
  mkdir -p "$dir"
  user_opt=()
  [ "$(id -u)" -eq 0 ] && user_opt=(--user=root)
  if [ ! -d "$dir/data/mysql" ]; then
    # The server is reached by address and socket only, so the machine's host name need not
    # resolve (a root without /etc/hosts): --force skips that lookup, which otherwise fails.
    mariadb-install-db --no-defaults "${user_opt[@]}" --datadir="$dir/data" --auth-root-authentication-method=normal \
      --skip-test-db --skip-name-resolve --force >"$dir/install.log" 2>&1 || {
      echo "mariadb-install-db başarısız:" >&2
      tail -20 "$dir/install.log" >&2
      exit 1
    }
  fi
  # Tests trade durability for speed; ZOZIR_MARIADB_DURABLE=1 keeps the server's own safe
  # settings (every commit on disk), for figures that hold for a real server.
  speed=(--innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 --innodb-file-per-table=0)
  [ "${ZOZIR_MARIADB_DURABLE:-0}" = 1 ] && speed=()
  mariadbd --no-defaults "${user_opt[@]}" --datadir="$dir/data" --socket="$dir/sock" --pid-file="$dir/pid" \
    --port="$port" --bind-address=127.0.0.1 --skip-name-resolve --skip-grant-tables=0 \
    --innodb-buffer-pool-size=128M "${speed[@]}" --log-error="$dir/error.log" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 150); do
    kill -0 "$server" 2>/dev/null || break # it gave up (the port taken, say): no use waiting
    if mariadb --no-defaults --socket="$dir/sock" -uroot -e "SELECT 1" >/dev/null 2>&1; then
      mariadb --no-defaults --socket="$dir/sock" -uroot -e "
        CREATE DATABASE IF NOT EXISTS guncelleme;
        CREATE USER IF NOT EXISTS 'zozir'@'127.0.0.1' IDENTIFIED BY 'test-sifre';
        GRANT ALL ON *.* TO 'zozir'@'127.0.0.1';"
      # The order server's tables, as a dealer sets them up.
      mariadb --no-defaults --socket="$dir/sock" -uroot guncelleme <"$(dirname "$0")/../../server/order_server.sql"
      exit 0
    fi
    sleep 0.2
  done
  echo "MariaDB başlamadı:" >&2
  tail -20 "$dir/error.log" >&2 || true
  exit 1
  ;;
stop)
  if [ -f "$dir/pid" ]; then
    kill "$(cat "$dir/pid")" 2>/dev/null || true
    for _ in $(seq 1 100); do [ -f "$dir/pid" ] || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  ;;
esac

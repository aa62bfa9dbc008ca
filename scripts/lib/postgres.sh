# Throw-away PostgreSQL on loopback for the tests. Source it, then pg_up PORT / pg_down.
# initdb refuses root, so the cluster runs as the postgres user in a folder under /tmp.
pg_bin_dir() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1; }

pg_up() {
    local port=${1:-55432} bin as
    bin=$(pg_bin_dir)
    [ -n "$bin" ] || { echo "PostgreSQL binaries not found" >&2; return 1; }
    PG_DATA=$(mktemp -d /tmp/fiscal-pg.XXXXXX)
    if [ "$(id -u)" = 0 ]; then
        chown postgres:postgres "$PG_DATA"
        as=(runuser -u postgres --)
    else
        as=()
    fi
    "${as[@]}" "$bin/initdb" -D "$PG_DATA/db" -U postgres -A trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$PG_DATA/initdb.log" 2>&1 || { cat "$PG_DATA/initdb.log" >&2; return 1; }
    "${as[@]}" "$bin/pg_ctl" -D "$PG_DATA/db" -l "$PG_DATA/server.log" -w -t 60 start \
        -o "-c listen_addresses=127.0.0.1 -p $port -k $PG_DATA -c fsync=off \
            -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
        >/dev/null || { cat "$PG_DATA/server.log" >&2; return 1; }
    export TEST_PG_HOST=127.0.0.1 TEST_PG_PORT=$port TEST_PG_USER=postgres
    PG_AS=("${as[@]}")
}

pg_down() {
    [ -n "${PG_DATA:-}" ] || return 0
    "${PG_AS[@]}" "$(pg_bin_dir)/pg_ctl" -D "$PG_DATA/db" -m fast -w stop >/dev/null \
        || cat "$PG_DATA/server.log" >&2
    rm -rf "$PG_DATA"
    PG_DATA=
}

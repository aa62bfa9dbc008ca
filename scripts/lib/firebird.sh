# Throw-away Firebird 3 server on loopback for the lookup queries of the InterBase dialect.
# Source it, then fb_up PORT / fb_down. The server runs as the firebird user with a config
# root, lock folder and security database of its own, so it never meets an installed one;
# fbguard and the init script are not used. fb_up creates the test database with the
# lookup schema and its seed (db/firebird) and exports what the tests read: TEST_FB_HOST,
# TEST_FB_PORT, TEST_FB_DATABASE, TEST_FB_USER, TEST_FB_PASSWORD.
fb_root_dir() { ls -d /usr/lib/*/firebird/3.0 2>/dev/null | head -1; }

fb_wait_port() {  # PORT PID: true once the port answers, false when the server died first
    local i
    for i in $(seq 300); do
        (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}

fb_up() {
    local port=${1:-53051} root f ISC_PASSWORD=masterkey
    local schema_dir=${FB_SCHEMA_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/db/firebird}
    root=$(fb_root_dir)
    [ -n "$root" ] && [ -x /usr/sbin/firebird ] || { echo "Firebird 3 não instalado" >&2; return 1; }
    [ -r /etc/firebird/3.0/SYSDBA.password ] && . /etc/firebird/3.0/SYSDBA.password
    FB_DIR=$(mktemp -d /tmp/fiscal-fb.XXXXXX)
    chmod 755 "$FB_DIR"
    mkdir -p "$FB_DIR/root" "$FB_DIR/lock" "$FB_DIR/data" "$FB_DIR/tmp"
    for f in "$root"/*; do
        [ "${f##*/}" = firebird.conf ] || ln -s "$f" "$FB_DIR/root/"
    done
    cp /var/lib/firebird/3.0/system/security3.fdb "$FB_DIR/data/security3.fdb"
    printf '%s\n' "RemoteServicePort = $port" "RemoteBindAddress = 127.0.0.1" \
        "SecurityDatabase = $FB_DIR/data/security3.fdb" "TempDirectories = $FB_DIR/tmp" \
        >"$FB_DIR/root/firebird.conf"
    chmod 755 "$FB_DIR/tmp"
    if [ "$(id -u)" = 0 ]; then
        chown -R firebird:firebird "$FB_DIR/lock" "$FB_DIR/data" "$FB_DIR/tmp"
        FB_AS=(setpriv --reuid=firebird --regid=firebird --init-groups)
    else
        FB_AS=()
    fi
    (cd "$FB_DIR" && FIREBIRD=$FB_DIR/root FIREBIRD_LOCK=$FB_DIR/lock \
        exec "${FB_AS[@]}" /usr/sbin/firebird) >"$FB_DIR/server.log" 2>&1 &
    FB_PID=$!
    fb_wait_port "$port" "$FB_PID" \
        || { echo "Firebird não iniciou" >&2; cat "$FB_DIR/server.log" >&2; fb_down; return 1; }
    export TEST_FB_HOST=127.0.0.1 TEST_FB_PORT=$port TEST_FB_USER=SYSDBA
    export TEST_FB_PASSWORD=$ISC_PASSWORD TEST_FB_DATABASE=$FB_DIR/data/lookups.fdb
    local url=127.0.0.1/$port:$TEST_FB_DATABASE auth=(-user SYSDBA -password "$ISC_PASSWORD")
    # Writes not forced to disk: every DDL statement of the script commits, and a synced
    # commit each made the start take seconds.
    { echo "CREATE DATABASE '$url' USER 'SYSDBA' PASSWORD '$ISC_PASSWORD'" \
        "PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;" | isql-fb -q -b \
        && gfix -write async "${auth[@]}" "$url" \
        && cat "$schema_dir/lookups.sql" "$schema_dir/seed.sql" <(echo "COMMIT;") \
            | isql-fb -q -b -ch UTF8 "${auth[@]}" "$url"; } >"$FB_DIR/isql.log" 2>&1 \
        || { echo "Não foi possível criar o banco Firebird de teste" >&2; cat "$FB_DIR/isql.log" >&2
             fb_down; return 1; }
}

# SIGTERM, then SIGKILL when the server is still there after 15 s: about one stop in six
# hangs in the server's own shutdown (a second signal does not help), and the data is
# throw-away.
fb_down() {
    [ -n "${FB_DIR:-}" ] || return 0
    local t=$SECONDS
    if [ -n "${FB_PID:-}" ]; then
        kill -TERM "$FB_PID" 2>/dev/null || true
        while kill -0 "$FB_PID" 2>/dev/null && ((SECONDS - t < 15)); do sleep 0.1; done
        if kill -0 "$FB_PID" 2>/dev/null; then
            echo "Firebird ignorou SIGTERM por 15 s: SIGKILL" >&2
            kill -KILL "$FB_PID" 2>/dev/null || true
        fi
        wait "$FB_PID" 2>/dev/null || true
    fi
    rm -rf "$FB_DIR"
    FB_DIR= FB_PID=
}

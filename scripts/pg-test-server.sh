#!/bin/bash
# A throwaway PostgreSQL server for the test run.
#
#   scripts/pg-test-server.sh start STATE_DIR   initdb into a new temporary folder, start the server on a free port
#                                               (loopback and a Unix socket only) and write how to reach it into
#                                               STATE_DIR/server.env
#   scripts/pg-test-server.sh stop STATE_DIR    stop that server and remove its folder
#   scripts/pg-test-server.sh halt STATE_DIR    stop that server at once, as a crash or a pulled cable would, and
#                                               keep its data (for the tests of a server that goes away mid-exam)
#   scripts/pg-test-server.sh resume STATE_DIR  start a halted server again on its port
#
# Without the server programs (Debian's postgresql package) `start` writes the reason into STATE_DIR/unavailable
# and succeeds: the tests that need the server then report that they were skipped, and why.
# The shared test server trades durability for speed (synchronous_commit off). A server that a test halts as a crash
# would must keep every commit: VELLOQ_PG_SYNC_COMMIT=on when it is started.
# The server never runs as root (initdb refuses it): when started by root it runs as the user `nobody`, which every
# Debian system has.
set -euo pipefail

command=${1:-}
state=${2:-}
if [[ -z $command || -z $state ]]; then
    echo "usage: $0 start|stop|halt|resume STATE_DIR" >&2
    exit 2
fi

# The folder of initdb and pg_ctl: VELLOQ_PG_BINDIR when set (another layout, or none to try the missing case),
# else pg_config's, else the newest of Debian's /usr/lib/postgresql/*/bin.
find_bindir() {
    local dir
    if [[ -n ${VELLOQ_PG_BINDIR:-} ]]; then
        [[ -x $VELLOQ_PG_BINDIR/initdb && -x $VELLOQ_PG_BINDIR/pg_ctl ]] && echo "$VELLOQ_PG_BINDIR" && return 0
        return 1
    fi
    if command -v pg_config >/dev/null 2>&1; then
        dir=$(pg_config --bindir 2>/dev/null || true)
        if [[ -x $dir/initdb && -x $dir/pg_ctl ]]; then echo "$dir"; return 0; fi
    fi
    for dir in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -t/ -k4 -V -r); do
        if [[ -x $dir/initdb && -x $dir/pg_ctl ]]; then echo "$dir"; return 0; fi
    done
    return 1
}

# Runs a command as the server's user.
as_server() {
    if [[ $(id -u) -eq 0 ]]; then
        if command -v runuser >/dev/null 2>&1; then
            runuser -u "$server_user" -- "$@"
        else
            setpriv --reuid="$server_user" --regid="$(id -g "$server_user")" --clear-groups -- "$@"
        fi
    else
        "$@"
    fi
}

start() {
    mkdir -p "$state"
    stop >/dev/null  # a server left by a run that was cut short
    rm -f "$state/unavailable" "$state/server.env" "$state/password"
    local bindir
    if ! bindir=$(find_bindir); then
        echo "PostgreSQL server programs (initdb, pg_ctl) not found: install Debian's postgresql package" \
            >"$state/unavailable"
        echo "SKIP: $(cat "$state/unavailable")"
        return 0
    fi
    server_user=$(id -un)
    if [[ $(id -u) -eq 0 ]]; then
        server_user=nobody
        if ! id "$server_user" >/dev/null 2>&1; then
            echo "no user '$server_user' to run the test server as" >"$state/unavailable"
            echo "SKIP: $(cat "$state/unavailable")"
            return 0
        fi
    fi
    local root
    root=$(mktemp -d "${TMPDIR:-/tmp}/velloq-pg.XXXXXX")
    chmod 0711 "$root"
    mkdir -p "$root/data" "$root/socket"
    # A password for connections over TCP; the Unix socket trusts the local user.
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
    (umask 077 && printf '%s\n' "$password" >"$root/pwfile")
    chown -R "$server_user" "$root/data" "$root/socket" "$root/pwfile"
    chmod 0700 "$root/data"
    chmod 0755 "$root/socket"
    as_server "$bindir/initdb" -D "$root/data" -U velloq --pwfile="$root/pwfile" -E UTF8 --locale=C \
        --auth-local=trust --auth-host=scram-sha-256 >"$root/initdb.log" 2>&1 || {
        cat "$root/initdb.log" >&2
        exit 1
    }
    rm -f "$root/pwfile"
    cat >>"$root/data/postgresql.conf" <<EOF
listen_addresses = '127.0.0.1'
unix_socket_directories = '$root/socket'
max_connections = 300
fsync = off
synchronous_commit = ${VELLOQ_PG_SYNC_COMMIT:-off}
full_page_writes = off
EOF
    # A free port: try ports until the server starts on one.
    local port started=0
    for _ in $(seq 1 30); do
        port=$((20000 + RANDOM % 40000))
        if as_server "$bindir/pg_ctl" -D "$root/data" -l "$root/data/server.log" -w -t 60 -o "-p $port" start \
            >/dev/null 2>&1; then
            started=1
            break
        fi
    done
    if [[ $started -ne 1 ]]; then
        echo "the test server did not start:" >&2
        cat "$root/data/server.log" >&2 || true
        exit 1
    fi
    (umask 077 && printf '%s\n' "$password" >"$state/password")
    cat >"$state/server.env" <<EOF
VELLOQ_PG_ROOT=$root
VELLOQ_PG_BINDIR=$bindir
VELLOQ_PG_USER_OS=$server_user
VELLOQ_PG_SOCKET=$root/socket
VELLOQ_PG_PORT=$port
VELLOQ_PG_USER=velloq
EOF
    echo "PostgreSQL test server on port $port (socket $root/socket), data in $root/data"
}

stop() {
    [[ -f $state/server.env ]] || return 0
    local VELLOQ_PG_ROOT VELLOQ_PG_BINDIR VELLOQ_PG_USER_OS
    # shellcheck disable=SC1091
    source "$state/server.env"
    server_user=$VELLOQ_PG_USER_OS
    as_server "$VELLOQ_PG_BINDIR/pg_ctl" -D "$VELLOQ_PG_ROOT/data" -m fast -w stop >/dev/null 2>&1 || true
    case $VELLOQ_PG_ROOT in
        */velloq-pg.*) rm -rf "$VELLOQ_PG_ROOT" ;;
    esac
    rm -f "$state/server.env" "$state/password"
    echo "PostgreSQL test server stopped"
}

# Loads STATE_DIR/server.env; fails when no server was started there.
load_state() {
    if [[ ! -f $state/server.env ]]; then
        echo "no test server in $state" >&2
        exit 1
    fi
    # shellcheck disable=SC1091
    source "$state/server.env"
    server_user=$VELLOQ_PG_USER_OS
}

halt() {
    load_state
    as_server "$VELLOQ_PG_BINDIR/pg_ctl" -D "$VELLOQ_PG_ROOT/data" -m immediate -w stop >/dev/null
    echo "PostgreSQL test server halted"
}

resume() {
    load_state
    as_server "$VELLOQ_PG_BINDIR/pg_ctl" -D "$VELLOQ_PG_ROOT/data" -l "$VELLOQ_PG_ROOT/data/server.log" -w -t 60 \
        -o "-p $VELLOQ_PG_PORT" start >/dev/null
    echo "PostgreSQL test server resumed on port $VELLOQ_PG_PORT"
}

case $command in
    start) start ;;
    stop) stop ;;
    halt) halt ;;
    resume) resume ;;
    *)
        echo "usage: $0 start|stop|halt|resume STATE_DIR" >&2
        exit 2
        ;;
esac

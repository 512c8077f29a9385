#!/bin/sh
# SPDX-License-Identifier: MIT
# Two throw-away PostgreSQL servers for the zun tests, on Unix sockets only.
#
#   servers.sh start STATE   initdb and start servers "local" and "remote" in a
#                            new folder under /tmp; write their settings to STATE
#   servers.sh run STATE COMMAND...
#                            run COMMAND with PGHOST, PGPORT and PGUSER set for
#                            the local server and ZUN_PG_REMOTE_HOST/_PORT for
#                            the remote one
#   servers.sh stop STATE    stop both, remove the folder and STATE (also after
#                            a start that failed half-way)
#
# The servers run as the user postgres when started by root (a server refuses
# to run as root), else as the caller. Their folder lies under /tmp: a socket
# path must stay under 108 bytes, and the server's user must be able to enter
# it, which a checkout under a private home does not allow. No TCP port is
# opened. PG_CONFIG names the pg_config of the installation (default: the
# first on the PATH); its bindir's initdb and pg_ctl are used.
set -eu

usage() {
    echo "usage: $0 start|stop STATE | run STATE COMMAND..." >&2
    exit 2
}
[ $# -ge 2 ] || usage
action=$1
state=$2
shift 2
# "." looks a name without a slash up on the PATH.
case $state in /*) ;; *) state=$PWD/$state ;; esac

bindir=$("${PG_CONFIG:-pg_config}" --bindir)
port=5432
servers="local remote"

# Runs a command as the servers' user.
as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop_servers() {
    dir=$1
    for name in $servers; do
        if [ -f "$dir/$name/data/postmaster.pid" ]; then
            as_server_user "$bindir/pg_ctl" -D "$dir/$name/data" -m fast -w stop >/dev/null ||
                as_server_user "$bindir/pg_ctl" -D "$dir/$name/data" -m immediate -w stop >/dev/null ||
                true
        fi
    done
    rm -rf "$dir"
}

case $action in
start)
    [ $# -eq 0 ] || usage
    # A state left by a run that was killed: end its servers first.
    if [ -f "$state" ]; then "$0" stop "$state"; fi
    dir=$(mktemp -d /tmp/zun-pg.XXXXXX)
    trap 'stop_servers "$dir"; rm -f "$state"' EXIT
    # The state names the folder at once, so that stop finds it whatever fails next.
    echo "ZUN_PG_DIR=$dir" >"$state"
    if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi
    for name in $servers; do
        as_server_user mkdir "$dir/$name"
        as_server_user "$bindir/initdb" -D "$dir/$name/data" -U postgres -A trust \
            --locale=C -E UTF8 --no-sync >"$dir/$name.initdb.log" 2>&1 ||
            { cat "$dir/$name.initdb.log" >&2; exit 1; }
        # Throw-away data: no fsync. Room for the parallel workers of the tests.
        cat >>"$dir/$name/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/$name'
port = $port
fsync = off
synchronous_commit = off
full_page_writes = off
max_worker_processes = 8
max_parallel_workers = 8
EOF
        as_server_user "$bindir/pg_ctl" -D "$dir/$name/data" -l "$dir/$name/server.log" -w \
            start >/dev/null || { cat "$dir/$name/server.log" >&2; exit 1; }
    done
    cat >>"$state" <<EOF
PGHOST=$dir/local
PGPORT=$port
PGUSER=postgres
ZUN_PG_REMOTE_HOST=$dir/remote
ZUN_PG_REMOTE_PORT=$port
EOF
    trap - EXIT
    echo "servers running in $dir"
    ;;
run)
    [ $# -gt 0 ] || usage
    [ -f "$state" ] || { echo "$0: no servers: $state is missing" >&2; exit 1; }
    set -a
    . "$state"
    set +a
    exec "$@"
    ;;
stop)
    [ $# -eq 0 ] || usage
    [ -f "$state" ] || exit 0
    dir=$(sed -n 's/^ZUN_PG_DIR=//p' "$state")
    case $dir in
    /tmp/zun-pg.*) stop_servers "$dir" ;;
    *) echo "$0: $state names no server folder" >&2 ;;
    esac
    rm -f "$state"
    ;;
*)
    usage
    ;;
esac

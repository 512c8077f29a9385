#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package of the extension (postgresql-15-zun, made by cpack) used
# as a user gets it, from a scratch root: unpacked there with dpkg-deb -x,
# never installed into the machine.
#
#   package.sh DEB
#
# PostgreSQL 15 reads extension control files and modules only from its own
# share and lib folders, which the server finds from the place of its program
# (pg_config --bindir). So a copy of that program in the root's bin folder
# (a symbolic link would be followed back to the real one) makes the root's
# share and lib folders the server's own. The rest of those folders is linked
# in from the installation, but not its extensions: a zun installed into the
# machine (make install) stays out of sight. A throw-away cluster, made by the
# installation's initdb and run by the copy on a Unix socket in the scratch
# folder, then creates the extension, queries it, updates it from version 1.0,
# and is stopped and removed with the root, also when a step fails.
#
# The server runs as the user postgres when started by root (a server refuses
# to run as root), else as the caller; the scratch folder lies under /tmp for
# the reasons servers.sh gives. PG_CONFIG names the pg_config of the
# installation (default: the first on the PATH).
set -eu

[ $# -eq 1 ] || { echo "usage: $0 DEB" >&2; exit 2; }
deb=$1
pg_config=${PG_CONFIG:-pg_config}
bindir=$("$pg_config" --bindir)
sharedir=$("$pg_config" --sharedir)
pkglibdir=$("$pg_config" --pkglibdir)

as_server_user() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

dir=$(mktemp -d /tmp/zun-pgdeb.XXXXXX)
root=$dir/root
postgres=$root$bindir/postgres
cleanup() {
    if [ -f "$dir/data/postmaster.pid" ]; then
        as_server_user "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null ||
            as_server_user "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null ||
            true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

fail() {
    echo "package.sh: $*" >&2
    if [ -f "$dir/server.log" ]; then cat "$dir/server.log" >&2; fi
    exit 1
}

dpkg-deb -x "$deb" "$root"
for file in "$root$sharedir/extension/zun.control" "$root$pkglibdir/zun.so"; do
    [ -f "$file" ] || fail "the package holds no ${file#"$root"}"
done
mkdir -p "$root$bindir"
cp "$bindir/postgres" "$postgres"
# Links to what the package does not hold, in the folders it fills. Of the
# share folder's extension files none: the root's extension folder is the package's.
link_missing() {
    for entry in "$1"/*; do
        [ -e "$2/${entry##*/}" ] || ln -s "$entry" "$2/${entry##*/}"
    done
}
link_missing "$sharedir" "$root$sharedir"
link_missing "$pkglibdir" "$root$pkglibdir"
if [ "$(id -u)" -eq 0 ]; then chown postgres: "$dir"; fi

as_server_user "$bindir/initdb" -D "$dir/data" -U postgres -A trust --locale=C -E UTF8 --no-sync \
    >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; fail "initdb failed"; }
cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
port = 5432
fsync = off
EOF
as_server_user "$bindir/pg_ctl" -D "$dir/data" -p "$postgres" -l "$dir/server.log" -w start \
    >/dev/null || fail "the server did not start"

# Runs SQL read from standard input in database $1; its rows, unaligned.
query() {
    "$bindir/psql" -X -q -A -t -v ON_ERROR_STOP=1 -h "$dir" -p 5432 -U postgres -d "$1"
}
# Stops unless the output equals the expected text.
expect() {
    [ "$1" = "$2" ] || fail "$3: expected
$2
got
$1"
}

# The server takes its folders from the root; the only extension there is
# zun, whose module is the root's.
out=$(query postgres <<'EOF'
SELECT setting FROM pg_config WHERE name IN ('SHAREDIR', 'PKGLIBDIR') ORDER BY name;
SELECT string_agg(name, ' ') FROM pg_available_extensions;
CREATE EXTENSION zun;
SELECT '5-540-1-1'::zdate::integer, '5-540-1-1'::zdate::date, '5-540-1-1'::zdate + 30,
       zun_format('5-540-1-1', '%A %-d %B %Y');
SELECT DISTINCT substring(line FROM '/\S*$')
  FROM regexp_split_to_table(pg_read_file('/proc/self/maps'), E'\n') AS line
 WHERE line ~ '/zun\.so$';
EOF
) || fail "the queries failed"
expect "$out" "$root$pkglibdir
$root$sharedir
zun
2451934|2001-01-24|5-540-2-1|Wednesday 1 Astarte 540
$root$pkglibdir/zun.so" "the extension from the package"

# The update scripts: version 1.0 updated to the control file's default.
default=$(sed -n "s/^default_version = '\(.*\)'$/\1/p" "$root$sharedir/extension/zun.control")
out=$(query postgres <<'EOF'
CREATE DATABASE updated;
\c updated
CREATE EXTENSION zun VERSION '1.0';
ALTER EXTENSION zun UPDATE;
SELECT extversion FROM pg_extension WHERE extname = 'zun';
SELECT '5-540-1-1'::zdate::integer;
EOF
) || fail "the update failed"
expect "$out" "$default
2451934" "version 1.0 updated"
echo "the package ${deb##*/} works from a scratch root"

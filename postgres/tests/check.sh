#!/bin/sh
# SPDX-License-Identifier: MIT
# The whole PostgreSQL test of the zun extension, without CMake: builds it
# with PGXS in BUILD_DIR (default: build-postgres under the project's root),
# installs it (as root: PostgreSQL reads extension control files only from its
# own share folder), starts two throw-away servers, runs the regression, parallel
# and cross-server suites, and stops and removes the servers whatever happens.
#
#   postgres/tests/check.sh [BUILD_DIR]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$(dirname "$here")")
build=${1:-$root/build-postgres}
mkdir -p "$build"
state=$build/servers.env

make -C "$build" -s -f "$root/postgres/Makefile"
make -C "$build" -s -f "$root/postgres/Makefile" install
trap '"$here/servers.sh" stop "$state"' EXIT
"$here/servers.sh" start "$state"
"$here/servers.sh" run "$state" make -C "$build" -f "$root/postgres/Makefile" installcheck-all

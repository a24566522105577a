#!/usr/bin/env bash
# The test suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# into ${KV_BUILD_DIR:-build-san}, on SQLite and PostgreSQL like tools/test.sh.
# A finding ends the test program with an error; a compiler warning fails the
# build. Arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export KV_BUILD_DIR=${KV_BUILD_DIR:-$root/build-san} KV_SANITIZER=ON KV_WERROR=${KV_WERROR:-ON} \
  KV_NEBENPROGRAMME=${KV_NEBENPROGRAMME:-OFF}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:check_initialization_order=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
# Left to the normal run: the package (its programs need no sanitizer) and the
# KO simulations over the database (every count of every KO system), whose code
# paths the in-memory KO simulations and datenbank_tabellen also take and
# which would take longer than CI has under the sanitizers.
exec "$root/tools/test.sh" -E "${KV_SAN_OHNE:-^(paket|tst_simulation_datenbank_.*)\$}" "$@"

#!/bin/sh
# Runs PROGRAM [ARGS...] on FILE of the CATIA-saved samples folder, which sits beside the repository.
# Usage: run_with_sample.sh SAMPLES_DIR FILE PROGRAM [ARGS...]; CATV5_SAMPLES_DIR overrides SAMPLES_DIR.
# An absent folder exits 77 (skipped by ctest), or 1 under CATV5_REQUIRE_SAMPLES=1.
dir=${CATV5_SAMPLES_DIR:-$1}
file=$2
shift 2
if [ ! -d "$dir" ]; then
  echo "CATIA-saved samples folder $dir is absent (it sits beside the repository, not in it);" \
       "CATV5_REQUIRE_SAMPLES=1 makes this a failure" >&2
  [ "${CATV5_REQUIRE_SAMPLES:-}" = 1 ] && exit 1
  exit 77
fi
exec "$@" "$dir/$file"

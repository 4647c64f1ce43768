#!/bin/sh
# Every installed reader header compiles on its own with only the installed
# include folder, and none includes a header that is not installed.
# usage: reader_headers_alone.sh SOURCE_DIR CXX
src=$1
cxx=$2
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT
status=0
for h in "$src"/include/catv5/reader/*.h "$src"/include/catv5/catv5.h; do
  name=${h#"$src"/include/}
  bad=$(grep -n '^#include "' "$h" | grep -v '#include "catv5/')
  if [ -n "$bad" ]; then
    echo "$name includes a header that is not installed: $bad"
    status=1
  fi
  printf '#include "%s"\n#include "%s"\n' "$name" "$name" > "$tmp/one.cpp"
  if ! "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$src/include" "$tmp/one.cpp" > "$tmp/out" 2>&1; then
    echo "$name does not compile alone:"
    head -20 "$tmp/out"
    status=1
  fi
done
exit $status

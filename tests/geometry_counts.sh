#!/bin/sh
# Writes a demo part and checks that `v5info --geometry` decodes its records
# and counts each record type as `v5info --records` does.
# Usage: geometry_counts.sh V5DEMO V5INFO DIR KIND RELEASE
demo=$1 info=$2 dir=$3 kind=$4 release=$5
file="$dir/geometry-$kind-r$release.CATPart"
"$demo" "$kind" --release "$release" "$file" >/dev/null || exit 1
"$info" --records "$file" | sed -n 's/^  type *\(-*[0-9]*\) *\([0-9]*\)$/\1 \2/p' >"$file.records" || exit 1
"$info" --geometry "$file" >"$file.geometry" || { cat "$file.geometry"; exit 1; }
cat "$file.geometry"
sed -n 's/^  type *\(-*[0-9]*\) *\([0-9]*\) .*/\1 \2/p' "$file.geometry" >"$file.counts"
[ -s "$file.records" ] || exit 1
cmp "$file.records" "$file.counts" || { echo "counts differ"; exit 1; }

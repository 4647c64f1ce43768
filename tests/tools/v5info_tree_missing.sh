#!/bin/sh
# v5info --tree on a copy of the CATIA-saved assembly without Parameters.CATPart:
# the whole tree is printed, that component's line says "not found" with the
# path looked for, and so does its node; stderr names the component and the
# file, exit status 2.
# Usage: v5info_tree_missing.sh SAMPLES_DIR V5INFO WORKDIR
dir=${CATV5_SAMPLES_DIR:-$1}
v5info=$2
work=$3/tree-missing
if [ ! -d "$dir" ]; then
  echo "CATIA-saved samples folder $dir is absent" >&2
  [ "${CATV5_REQUIRE_SAMPLES:-}" = 1 ] && exit 1
  exit 77
fi
rm -rf "$work" && mkdir -p "$work/01_CATParts" || exit 1
cp "$dir/r28-cube-assembly/Cube_Assembly.CATProduct" "$work/" || exit 1
cp "$dir/r28-cube-assembly/01_CATParts/Cube.CATPart" "$dir/r28-cube-assembly/01_CATParts/Cube_part_2.CATPart" \
   "$work/01_CATParts/" || exit 1
"$v5info" --tree "$work/Cube_Assembly.CATProduct" > "$work/out.txt" 2> "$work/err.txt"
status=$?
cat "$work/out.txt" "$work/err.txt"
[ $status -eq 2 ] || { echo "exit status $status, not 2"; exit 1; }
grep -q "looked up \"$work/01_CATParts/Parameters.CATPart\": not found" "$work/out.txt" || exit 1
grep -q "component Parameters: file $work/01_CATParts/Parameters.CATPart not found" "$work/err.txt" || exit 1
[ "$(grep -c ': found' "$work/out.txt")" -eq 2 ] || exit 1
grep -q "resolved \"$work/01_CATParts/Parameters.CATPart\" (not found), shown, overrides 0" "$work/out.txt" || exit 1
[ "$(grep -c '(not found)' "$work/out.txt")" -eq 1 ] || exit 1
# A file that does not open gives 1, over the 2 of the missing component.
"$v5info" --tree "$work/Cube_Assembly.CATProduct" "$work/none.CATPart" > /dev/null 2>&1
[ $? -eq 1 ] || exit 1
exit 0

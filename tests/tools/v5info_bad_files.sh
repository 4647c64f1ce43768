#!/bin/sh
# Every file option of v5info refuses a folder, an empty file, a text file and
# a missing file with exit status 1 and the reason; an unknown option exits 2.
#   v5info_bad_files.sh V5INFO
set -u
v5info=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/folder.CATPart"
: > "$dir/empty.CATPart"
echo "plain text, not a V5 document" > "$dir/text.CATPart"
failed=0
check() {  # option file reason
  out=$("$v5info" $1 "$2" 2>&1)
  status=$?
  if [ "$status" -ne 1 ] || ! printf '%s' "$out" | grep -qF "$2: $3"; then
    echo "v5info $1 $2: exit $status, expected 1 and \"$3\"; said: $out"
    failed=1
  fi
}
for option in "" --open --tree --records --geometry --brep --entities --topology --specs --load --standards \
              --annotations --product-features --materials --knowledge --cgr --cgr-reps --cgr-bodies \
              --cgr-annotations; do
  check "$option" "$dir/folder.CATPart" "a folder"
  check "$option" "$dir/empty.CATPart" "empty"
  check "$option" "$dir/text.CATPart" "not a V5 file"
  check "$option" "$dir/missing.CATPart" "no such file"
done
"$v5info" --no-such-option "$dir/text.CATPart" >/dev/null 2>&1
status=$?
if [ "$status" -ne 2 ]; then echo "an unknown option exits $status, expected 2"; failed=1; fi
"$v5info" --help | grep -q -- "--open FILE" || { echo "--help does not list --open"; failed=1; }
exit $failed

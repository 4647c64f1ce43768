#!/bin/sh
# The folders are layers: core/ is the ground floor and includes no folder
# above it; the document kinds, the rooms below them and api/ include none of
# document/, module/ and session/, which stand on top.
# Usage: layering_check.sh SOURCE_DIR. Lists every offending include line and
# exits 1 when there is one.
root=${1:-.}
cd "$root" || exit 2
status=0

# FOLDER ... -- HIGHER ...: no file under FOLDER includes a header of HIGHER.
check() {
  folders=
  while [ "$1" != "--" ]; do folders="$folders $1"; shift; done
  shift
  higher=$(echo "$@" | tr ' ' '|')
  for folder in $folders; do
    [ -d "$folder" ] || continue
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($higher)/" "$folder")
    if [ -n "$found" ]; then
      echo "$folder/ includes a higher folder:"
      echo "$found"
      status=1
    fi
  done
}

check core -- part product cgr annotations entities materials api reader journal document module session
check part product cgr annotations entities materials journal reader api -- document module session

[ $status -eq 0 ] && echo "layering holds"
exit $status

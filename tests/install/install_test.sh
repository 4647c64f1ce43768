#!/bin/sh
# Installs the build into a temporary prefix, compiles every installed header
# alone against the installed include folder, builds the example hosts as a
# separate project through find_package(catv5) and runs them: cube_host
# writes a part that read_host and parts_host read back, then both read every
# CATIA-saved part and product of the samples folder (exit 77 without it,
# unless CATV5_REQUIRE_SAMPLES=1).
# Usage: install_test.sh BUILD_DIR SOURCE_DIR SAMPLES_DIR CXX "CXX_FLAGS"
set -u
build=$1 source=$2 samples=$3 cxx=$4 flags=$5
work=$(mktemp -d "${TMPDIR:-/tmp}/catv5-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
fail() { echo "install_test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install failed"; }
include="$work/prefix/include"
[ -f "$include/catv5/catv5.h" ] || fail "no catv5/catv5.h installed"

# Each installed header compiles on its own.
count=0
for header in $(cd "$include" && find catv5 -name '*.h' | sort); do
  printf '#include "%s"\n#include "%s"\n' "$header" "$header" >"$work/one.cpp"
  # shellcheck disable=SC2086
  "$cxx" -std=c++20 $flags -Wall -Wextra -Werror -fsyntax-only -I"$include" "$work/one.cpp" || fail "$header does not compile alone"
  count=$((count + 1))
done
echo "install_test: $count installed headers compile alone"

cmake -S "$source/tests/install/host" -B "$work/host" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$flags" -DCATV5_EXAMPLES_DIR="$source/tools/examples" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "host project does not configure"; }
cmake --build "$work/host" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "host project does not build"; }

"$work/host/cube_host" "$work/cube.CATPart" || fail "cube_host failed"
"$work/host/read_host" "$work/cube.CATPart" >"$work/cube.txt" || { cat "$work/cube.txt"; fail "read_host failed on the cube"; }
# The cube's six planar faces (surface type 200) with the centres of its sides
# at the middle of their (u, v) boxes, each bounded by one loop of four edges
# whose end points are corners of the cube.
for middle in '(50, 50, 0)' '(50, 50, 100)' '(50, 0, 50)' '(50, 100, 50)' '(0, 50, 50)' '(100, 50, 50)'; do
  grep -qF "type 1200 surface 200 box [0, 100] x [0, 100] middle $middle" "$work/cube.txt" ||
    { cat "$work/cube.txt"; fail "no planar face with its middle at $middle"; }
done
corner='\((0|100), (0|100), (0|100)\)'
edges=$(grep -cE "^ *edge [0-3] type 1150 curve 150 from $corner to $corner\$" "$work/cube.txt")
[ "$edges" -eq 24 ] || { cat "$work/cube.txt"; fail "$edges line edges between corners of the cube, not 24"; }
echo "install_test: the cube reads back through the installed library"

# product_host places the cube twice, the second copy turned a quarter turn
# about z and moved 250 mm along x; read_host gives both placements and the
# part number the cube's own file holds.
"$work/host/product_host" "$work/cube.CATPart" "$work/two.CATProduct" || fail "product_host failed"
"$work/host/read_host" "$work/two.CATProduct" >"$work/two.txt" || { cat "$work/two.txt"; fail "read_host failed on the product"; }
for line in 'product '"$work"'/two.CATProduct: part number two, 2 components' \
            'Turned copy  part number cube  file ' \
            'rotation (1 0 0) (0 1 0) (0 0 1)  translation (0 0 0)' \
            'rotation (0 1 0) (-1 0 0) (0 0 1)  translation (250 0 0)'; do
  grep -qF "$line" "$work/two.txt" || { cat "$work/two.txt"; fail "the product reads back without: $line"; }
done
echo "install_test: the product reads back with its placements"

# parts_host walks the cube down to its edges through the entry function and
# the manager: the three reference planes (three surface groups, each a skin
# of one planar face bounded by four line edges) and the solid group (one
# body, one skin of six planar faces, each with one loop of four line edges):
# four groups, four skins, nine faces and loops, 36 edges, every face's
# surface and every edge's curve evaluated (45), and no other entity.
"$work/host/parts_host" "$work/cube.CATPart" >"$work/parts.txt" || { cat "$work/parts.txt"; fail "parts_host failed on the cube"; }
for how in 'entry function' 'manager'; do
  grep -qF "$how: 4 groups, 1 solids, 1 bodies, 4 skins, 9 faces, 9 surfaces, 9 loops, 36 edges, 36 curves, 36 edges with end points, 45 evaluated, 0 composite curves, 0 points, 0 clouds, 0 axis systems, 0 unknown" "$work/parts.txt" ||
    { cat "$work/parts.txt"; fail "parts_host walked the cube otherwise through the $how"; }
done
"$work/host/parts_host" "$work/two.CATProduct" >"$work/parts.txt" || { cat "$work/parts.txt"; fail "parts_host failed on the product"; }
for line in 'part number two, 2 components' '"Turned copy" part number "cube" kind 3 file ' \
            'rotation (0 1 0) (-1 0 0) (0 0 1)  translation (250 0 0)' 'manager: 2 components'; do
  grep -qF "$line" "$work/parts.txt" || { cat "$work/parts.txt"; fail "parts_host read the product without: $line"; }
done
echo "install_test: parts_host walks the cube and the product"

# The installed v5demo's annotated cube: read_host lists its annotations by kind.
"$work/prefix/bin/v5demo" annotations --release 10 "$work/annotated" >"$work/v5demo.log" 2>&1 ||
  { cat "$work/v5demo.log"; fail "the installed v5demo failed"; }
"$work/host/read_host" "$work/annotated/annotations.CATPart" >"$work/annotated.txt" ||
  { cat "$work/annotated.txt"; fail "read_host failed on the annotated cube"; }
for line in 'annotations of ' '  text (type 2): ' '  datum (type 4): ' '  flag note (type 3): ' \
            '  geometrical tolerance (type 7): ' '  roughness (type 8): '; do
  grep -qF "$line" "$work/annotated.txt" || { cat "$work/annotated.txt"; fail "the annotated cube reads back without: $line"; }
done
echo "install_test: the annotated cube's annotations read back by kind"

if [ ! -d "$samples" ]; then
  [ "${CATV5_REQUIRE_SAMPLES:-0}" = 1 ] && fail "samples folder $samples is missing"
  echo "install_test: no samples folder, skipped"
  exit 77
fi
read=0
for part in $(find "$samples" -name '*.CATPart' | sort); do
  "$work/host/read_host" "$part" >"$work/sample.txt" || { tail -5 "$work/sample.txt"; fail "read_host failed on $part"; }
  "$work/host/parts_host" "$part" >"$work/sample.txt" || { tail -5 "$work/sample.txt"; fail "parts_host failed on $part"; }
  grep -q '^manager: ' "$work/sample.txt" || { cat "$work/sample.txt"; fail "parts_host did not walk $part through the manager"; }
  read=$((read + 1))
done
echo "install_test: read_host and parts_host read $read CATIA-saved parts"
products=0
for product in $(find "$samples" -name '*.CATProduct' | sort); do
  "$work/host/read_host" "$product" >"$work/sample.txt" || { tail -5 "$work/sample.txt"; fail "read_host failed on $product"; }
  grep -q 'translation' "$work/sample.txt" || { cat "$work/sample.txt"; fail "no placement read from $product"; }
  "$work/host/parts_host" "$product" >"$work/sample.txt" || { tail -5 "$work/sample.txt"; fail "parts_host failed on $product"; }
  grep -q 'translation' "$work/sample.txt" || { cat "$work/sample.txt"; fail "parts_host read no placement from $product"; }
  products=$((products + 1))
done
echo "install_test: read_host and parts_host read $products CATIA-saved products"
# The saved assembly's part components answer the part numbers their own files hold.
assembly="$samples/r28-cube-assembly/Cube_Assembly.CATProduct"
if [ -f "$assembly" ]; then
  "$work/host/read_host" "$assembly" >"$work/sample.txt" || { tail -5 "$work/sample.txt"; fail "read_host failed on $assembly"; }
  for line in 'Parameters  part number Parameters  file ' 'Cube_part_1  part number Cube_part_1  file ' \
              'Cube_part_2  part number Cube_part_2  file '; do
    grep -qF "$line" "$work/sample.txt" || { cat "$work/sample.txt"; fail "the saved assembly reads back without: $line"; }
  done
fi
exit 0

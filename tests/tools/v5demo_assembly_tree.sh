#!/bin/sh
# v5demo assembly at release indexes 0, 10 and 18, read back by v5info --tree
# (geometry is not read by the tree): the sub-product twice with its two cubes
# each, and a cube directly, every document found, with instance names, kinds
# and part numbers; the second sub-product is a copy of the first, which takes
# its document-property index, so its stored paths (printed by v5info --specs)
# are the first's.
# Usage: v5demo_assembly_tree.sh V5DEMO V5INFO WORKDIR
v5demo=$1
v5info=$2
for release in 0 10 18; do
  work=$3/assembly-tree-r$release
  rm -rf "$work" && mkdir -p "$work" || exit 1
  "$v5demo" assembly --release $release "$work" > /dev/null || { echo "v5demo assembly failed at $release"; exit 1; }
  "$v5info" --tree "$work/Assembly.CATProduct" > "$work/out.txt" 2> "$work/err.txt"
  status=$?
  cat "$work/out.txt" "$work/err.txt"
  [ $status -eq 0 ] || { echo "exit status $status at $release"; exit 1; }
  cat > "$work/expected.txt" <<END
  part number: Assembly
  components:
    #0 product "SubAssembly.1" part number SubAssembly
      looked up "$work/SubAssembly.CATProduct": found
      #-1 part "CubeA.1" part number CubeA
        looked up "$work/CubeA.CATPart": found
      #-1 part "CubeB.1" part number CubeB
        looked up "$work/CubeB.CATPart": found
    #0 product "SubAssembly.2" part number SubAssembly
      looked up "$work/SubAssembly.CATProduct": found
      #-1 part "CubeA.1" part number CubeA
        looked up "$work/CubeA.CATPart": found
      #-1 part "CubeB.1" part number CubeB
        looked up "$work/CubeB.CATPart": found
    #-1 part "CubeA.1" part number CubeA
      looked up "$work/CubeA.CATPart": found
END
  # The component walk, up to the nodes block that follows it.
  sed -n '/part number: Assembly/,/^  nodes:/p' "$work/out.txt" | grep -v '^  nodes:' |
    diff "$work/expected.txt" - || { echo "tree differs at $release"; exit 1; }
  # Both sub-product nodes store the first one's path; each cube under them its own.
  "$v5info" --specs "$work/Assembly.CATProduct" > "$work/specs.txt" 2>&1 || { echo "--specs failed at $release"; exit 1; }
  [ "$(grep -c "stored \"$work/SubAssembly.CATProduct\", resolved \"$work/SubAssembly.CATProduct\", loaded" "$work/specs.txt")" -eq 2 ] ||
    { echo "stored sub-product paths differ at $release"; exit 1; }
  [ "$(grep -c "stored \"$work/CubeA.CATPart\", resolved \"$work/CubeA.CATPart\", loaded" "$work/specs.txt")" -eq 3 ] ||
    { echo "stored cube paths differ at $release"; exit 1; }
done
exit 0

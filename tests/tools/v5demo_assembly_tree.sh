#!/bin/sh
# v5demo assembly at release indexes 0, 10 and 18, read back by v5info --tree
# (geometry is not read by the tree): the sub-product twice with its two cubes
# each, and a cube directly, every document found, with instance names, kinds
# and part numbers; the second sub-product is a copy of the first, which takes
# its document-property index, so its stored paths are the first's.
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
      stored "$work/SubAssembly.CATProduct", looked up "$work/SubAssembly.CATProduct": found
      #-1 part "CubeA.1" part number CubeA
        stored "$work/CubeA.CATPart", looked up "$work/CubeA.CATPart": found
      #-1 part "CubeB.1" part number CubeB
        stored "$work/CubeB.CATPart", looked up "$work/CubeB.CATPart": found
    #0 product "SubAssembly.2" part number SubAssembly
      stored "$work/SubAssembly.CATProduct", looked up "$work/SubAssembly.CATProduct": found
      #-1 part "CubeA.1" part number CubeA
        stored "$work/CubeA.CATPart", looked up "$work/CubeA.CATPart": found
      #-1 part "CubeB.1" part number CubeB
        stored "$work/CubeB.CATPart", looked up "$work/CubeB.CATPart": found
    #-1 part "CubeA.1" part number CubeA
      stored "$work/CubeA.CATPart", looked up "$work/CubeA.CATPart": found
END
  # The component walk, up to the product structure block that follows it.
  sed -n '/part number: Assembly/,/^  structure:/p' "$work/out.txt" | grep -v '^  structure:' |
    diff "$work/expected.txt" - || { echo "tree differs at $release"; exit 1; }
done
exit 0

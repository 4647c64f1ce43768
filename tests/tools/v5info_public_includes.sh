#!/bin/sh
# The v5info options that show what a host can read (--tree of a part and of
# a product, --topology, --entities, --annotations, --product-features)
# include only installed headers and their own.
# Usage: v5info_public_includes.sh SOURCE_DIR
dir=$1/tools/v5info
status=0
for file in InfoEntities.cpp InfoEntities.h InfoTopology.cpp InfoTopology.h InfoGroups.cpp InfoGroups.h \
            InfoTreePart.cpp InfoAnnotations.cpp InfoTree.cpp InfoTreeProduct.cpp InfoProductFeatures.cpp; do
  [ -f "$dir/$file" ] || { echo "v5info_public_includes: $file is missing"; status=1; continue; }
  found=$(grep -n '#include "' "$dir/$file" | grep -v '#include "catv5/' |
          grep -v '#include "tools/v5info/Info\(Entities\|Topology\|Groups\|Options\|Text\)\.h"')
  [ -z "$found" ] || { echo "v5info_public_includes: $file includes a private header:"; echo "$found"; status=1; }
done
exit $status

#!/bin/sh
# The shared library's dynamic symbols: the public entry functions and the
# public classes' operations are there, the implementation classes and the
# file layer's functions are not.
# Usage: exports_check.sh LIBRARY
lib=$1
symbols=$(nm -D --defined-only -C "$lib") || exit 1
status=0
for wanted in 'CC5OpenPartDocument' 'CC5GetLastError' 'CC5Part::GetGroupCount() const' 'CC5Face::GetLoop(int)' \
              'typeinfo for CC5Part' 'typeinfo for CC5Surface' 'CK7RPlanarSurface::CreateEntity' \
              'CC5Part::GetCgr(CC5Tesselation**) const' 'CC5NamedView::GetName(char**) const' \
              'CC5Filter::GetFilterDefinition(int) const' 'CC5Layer::GetLayerCount() const' \
              'CC5NodeObject::GetDisplayName() const' 'CC5MassProperty::GetName(char**) const' \
              'CC5GraphicAttributeSet::GetColor(int*, int*) const' 'typeinfo for CC5CGRAnnotationSet' \
              'typeinfo for CC5CGR2DAnnotationText' 'CC5CGRGraphicPrimitive::GetGraphicAttributes'; do
  echo "$symbols" | grep -qF "$wanted" || { echo "exports_check: $wanted is not exported"; status=1; }
done
for unwanted in ' CC5PartInside::' ' V5File' ' CC5ProductInside::' ' CC5SpecBlock::' ' CgmGetChildIndex' \
                ' CC5CGRAnnotationSetInside::' ' CC5StdBlock::'; do
  found=$(echo "$symbols" | grep -F -- "$unwanted" | head -3)
  [ -z "$found" ] || { echo "exports_check: internal symbols exported:"; echo "$found"; status=1; }
done
echo "exports_check: $(echo "$symbols" | wc -l) exported symbols"
exit $status

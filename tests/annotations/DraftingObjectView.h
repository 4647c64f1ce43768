// Reading the objects the annotation writers leave in a part's lists: names by
// id or text, attributes, data-part links and properties as short texts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "part/CatV5Part.h"
#include "part/SpecObjectRecords.h"
#include "tests/annotations/AnnotationInspect.h"

namespace drafting_view {

using annotation_test::AnnotationPartTest;
using annotation_test::Attributes;
using annotation_test::BlockValues;
using annotation_test::Find;
using annotation_test::First;
using annotation_test::Links;
using annotation_test::NameOf;
using annotation_test::Properties;
using annotation_test::TypeOf;
using annotation_test::U32;
using annotation_test::Value;

// "name|type|value" of each record block.
inline std::vector<std::string> Blocks(const SpecObjectEntry& e) {
  std::vector<std::string> out;
  for (const SpecLinkRecord& b : e.Header->DataBlocks) {
    out.push_back(b.Name.value_or("") + "|" + b.ClassName.value_or("") + "|" + b.ValueHex);
  }
  return out;
}
inline const SpecObjectEntry& Spec(const CCatV5Part& part, std::uint32_t number) {
  return *part.m_partSpecObjects.at(number - 1);
}

}  // namespace drafting_view

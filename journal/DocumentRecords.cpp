// Journal records of operations on the document as a whole: a refused part
// initialisation and the file properties.
#include "catv5/K7RDataClasses.h"
#include "journal/JournalFormat.h"
#include "journal/LogFile.h"

using namespace catv5::journal;

namespace {

// The first of the value's parts that is set: real, integer, text, else the boolean.
void AppendAddedValue(std::string& out, const K7RAPVal& value) {
  out += "<Value>";
  if (value.realValue != 0.0) {  // a NaN also differs from 0
    AppendReal(out, value.realValue);
  } else if (value.intValue != 0) {
    AppendInt(out, value.intValue);
  } else if (value.textValue != nullptr) {
    AppendHostText(out, value.textValue);
  } else {
    out += BooleanWord(value.boolValue);
  }
  out += "</Value>";
}

}  // namespace

void CLogFile::InitCatpart(K7RV5Rx release, K7RBodyProp* bodyProp, CCatiaV5File* document) {
  std::string body = "<Release>V5R";
  AppendInt(body, static_cast<int>(release) + 10);
  body += "</Release>";
  BodyProp_LogFile(bodyProp, body, -1);
  WriteRecord(document, "INITIALIZECATPART", -1, "", body);
}

int CLogFile::SetFilePropLogFile(const K7RFileProperties& properties, int eid, CCatiaV5File* document) {
  std::string body;
  AppendTextElement(body, "PartNumber", properties.partNumber);
  AppendTextElement(body, "Revision", properties.revision);
  AppendTextElement(body, "Definition", properties.definition);
  AppendTextElement(body, "Nomenclature", properties.nomenclature);
  AppendWordElement(body, "C5Source", PartSourceWord(properties.source));
  AppendTextElement(body, "Description", properties.description);
  AppendIntElement(body, "NumberofAddedProp", properties.addedPropertyCount);
  if (properties.addedProperties != nullptr) {
    for (int i = 0; i < properties.addedPropertyCount; ++i) {
      const AddedPropertyEntry& entry = properties.addedProperties[i];
      AppendTextElement(body, "AddedPropName", entry.name);
      AppendIntElement(body, "Type", entry.magnitude);
      AppendAddedValue(body, entry.value);
    }
  }
  WriteRecord(document, "FileProperties", eid, "", body);
  return 0;
}

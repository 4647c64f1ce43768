// Bodies of a CATPart work part: creating a body, choosing the current body,
// publishing a body and switching the default planes off.
#include <cstring>
#include <string>

#include "catv5/K7RMaterial.h"
#include "core/data/MaterialCopy.h"
#include "core/document/CatiaV5File.h"
#include "core/document/JournalText.h"
#include "core/session/TraceLog.h"
#include "journal/LogFile.h"
#include "part/CatV5Part.h"

namespace {

// The kind tag is tested before the cast, so a null document or one of another kind costs no
// dynamic_cast. Both the tag and the class must agree: a document tagged as a part that is not a
// CCatV5Part still gives null. Callers need only the one null test to refuse it.
CCatV5Part* PartOf(CCatiaV5File* document) {
  if (document == nullptr || document->m_documentKind != kDocumentKindPart) return nullptr;
  return dynamic_cast<CCatV5Part*>(document);
}

CCatV5Part* WorkPartAsPart() { return PartOf(WorkPartDocument()); }

// Whether a child body type may stand below a parent body type: 0 or the refusal code.
int ParentCheck(int child, int parent) {
  // Rows: child 0..3; columns: parent 0..3.
  static constexpr int kAllowed[4][4] = {
      {0, -6006, -6006, -6051},
      {-6006, -6006, -6006, 0},
      {-6006, -6006, -6006, -6006},
      {-6051, 0, -6006, 0},
  };
  // Both range tests must come before the lookup, which has no bounds of its own. A parent type
  // outside 0..3 is refused whatever the child is.
  if (parent < 0 || parent > 3) return -6006;
  // An unknown child type is judged by its parent alone: type 7 below parent type 3 gives 0, below
  // parent type 1 it gives -6006.
  if (child < 0 || child > 3) return (parent == 0 || parent == 3) ? 0 : -6006;
  // Child 3 below parent 1 reads row 3, column 1 and gives 0; the reverse, child 1 below parent 3,
  // reads row 1, column 3 and gives 0 too. Row 2 and column 2 hold only refusals, so a type 2 body
  // neither has a parent nor serves as one.
  return kAllowed[child][parent];
}

}  // namespace

int CCatiaV5File::CreateCurrentBody(K7RBodyProp* properties, int parentBodyId) {
  try {
    TraceLine("CCatV5Module::CreateCurrentBody\n");
    if (properties != nullptr) {
      TraceLine("EntityName: %s\n", TraceText(properties->entityName));
      TraceLine("Color: %d %d %d\n", properties->red, properties->green, properties->blue);
      TraceLine("Layer: %d\n", properties->layer);
      TraceLine("Visibility: %d\n", static_cast<int>(properties->visibility));
      TraceLine("CurveLineType: %d\n", properties->curveLineType);
      TraceLine("CurveLineThickness: %d\n", properties->curveLineThickness);
      TraceLine("EdgeLineType: %d\n", properties->edgeLineType);
      TraceLine("EdgeLineThickness: %d\n", properties->edgeLineThickness);
      TraceLine("BodyType: %d\n", properties->bodyType);
      TraceLine("ParentID: %d\n", parentBodyId);
    }
    // Null properties are not refused here: the trace block is skipped and CreateBodyIn answers
    // -6004.
    return CreateBodyIn(WorkPartDocument(), properties, parentBodyId, BodyCallForm::Module);
  } catch (...) {
    return -5603;
  }
}

// Returns the body count after the add as the new body's id, or a negative refusal code. The order
// of the checks decides which code a call with several bad arguments gets. There is no catch here,
// so an exception passes to the caller; CreateCurrentBody turns it into -5603.
int CCatiaV5File::CreateBodyIn(CCatiaV5File* document, K7RBodyProp* properties, int parentBodyId,
                               BodyCallForm form) {
  const bool module = form == BodyCallForm::Module;
  // Only the Module form traces its result; the other form gets the same codes without the trace
  // line.
  auto finish = [module](int result) {
    if (module) TraceLine("Return: %d\n", result);
    return result;
  };
  if (properties == nullptr) return finish(-6004);
  // Bodies belong to a part: any other document is refused.
  CCatV5Part* part = PartOf(document);
  if (part == nullptr) return finish(-6203);
  // Zero means no parent, so it passes here and skips the parent check below.
  if (parentBodyId < 0 || parentBodyId > part->GetBodyCount()) return finish(-6007);
  // An unknown type would add nothing yet answer the id of another body.
  if (!module && (properties->bodyType < 0 || properties->bodyType > 3)) return -6006;
  int parentObjectId = 0;
  if (parentBodyId > 0) {
    const auto parent = part->m_bodies.find(parentBodyId);
    // An id within the count but absent from the map counts as type 2. Every child type is refused
    // below type 2, so a missing parent ends in -6006 and nothing is added.
    const int parentType = parent != part->m_bodies.end() ? parent->second.type : 2;
    const int check = ParentCheck(properties->bodyType, parentType);
    if (check != 0) {
      // -6051 is traced in both call forms, the other refusals only in the Module form, which is
      // why this return does not go through finish.
      if (module || check == -6051) TraceLine("Return: %d\n", check);
      return check;
    }
    parentObjectId = parent != part->m_bodies.end() ? parent->second.specObjectId : 0;
  }
  // Cleared on each call that gets this far, so that a flag left by an earlier body does not carry
  // over to this one.
  part->m_bodyColourUnset = 0;
  auto inRange = [](int v) { return v >= 0 && v <= 255; };
  // One bad component drops the whole colour: 300, 10, 10 becomes -1, -1, -1. The change is made
  // in the caller's structure, and the journal below reads it from there.
  if (!inRange(properties->red) || !inRange(properties->green) || !inRange(properties->blue)) {
    properties->red = properties->green = properties->blue = -1;
    if (parentBodyId > 0) part->m_bodyColourUnset = 1;
  }
  // Layers 0 and 999 are kept; 1000 or -5 becomes -1.
  if (properties->layer < 0 || properties->layer > 999) properties->layer = -1;
  if (properties->entityName != nullptr) {
    for (char* c = properties->entityName; *c != '\0'; ++c) {
      // Character codes 7 to 13, which include tab, line feed and carriage return, become blanks
      // in the caller's own buffer. The length does not change, so no room is needed.
      if (*c >= 7 && *c <= 13) *c = ' ';
    }
  }
  // A named local, so that it lives until the function returns and spans both the add call and the
  // journal record.
  AnalysisStandIn standIn(properties->material);
  const int type = properties->bodyType;
  // Types 1 and 3 need a release index of 4 or more; each has its own refusal code. Types 0 and 2
  // pass at any index.
  if (part->m_releaseIndex < 4) {
    if (type == 1) return finish(-6002);
    if (type == 3) return finish(-6051);
  }
  // Types 0 and 3 share one call and differ only in its last flag. Type 2 is given no parent,
  // since the parent check has already refused any it named.
  switch (type) {
    case 2: part->AddPartBody(0, properties); break;
    case 1: part->AddHybridBody(properties, parentObjectId, parentBodyId); break;
    case 0: part->AddGeometricalSet(properties, parentObjectId, parentBodyId, false); break;
    case 3: part->AddGeometricalSet(properties, parentObjectId, parentBodyId, true); break;
    default: break;
  }
  if (part->m_journalOn) {
    std::string body;
    CLogFile::BodyProp_LogFile(properties, body, parentBodyId);
    part->WriteJournalRecord("CreateBody", -1, "", body.c_str());
  }
  return finish(part->GetBodyCount());
}

int CCatiaV5File::SetCurrentBody(int bodyId) {
  try {
    TraceLine("CCatV5Module::SetCurrentBody\n");
    TraceLine("CurrentBodyID: %d\n", bodyId);
    CCatV5Part* part = WorkPartAsPart();
    const int count = part != nullptr ? part->GetBodyCount() : 0;
    const bool valid = part != nullptr && bodyId >= 1 && bodyId <= count;
    // Without a part, the refusal still goes to the journal of the work document, whatever its
    // kind.
    CCatiaV5File* journal = part != nullptr ? part : WorkPartDocument();
    if (journal != nullptr && journal->m_journalOn) {
      const std::string body = "<CurrBodyID>" + std::to_string(bodyId) + "</CurrBodyID>";
      // The journal gets -1 for an accepted id and -6001 for a refused one, while the caller gets
      // 0 or -6001.
      journal->WriteJournalRecord("SetBody", valid ? -1 : -6001, "", body.c_str());
    }
    if (!valid) {
      TraceLine("Return: %d\n", -6001);
      return -6001;
    }
    part->m_currentBodyId = bodyId;
    part->GetBodyObjectId(bodyId);
    TraceLine("Return: %d\n", 0);
    return 0;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::PublishBody(int bodyId, const char* name) { return PublishBodyIn(WorkPartDocument(), bodyId, name); }

int CCatiaV5File::PublishBodyIn(CCatiaV5File* document, int bodyId, const char* name) {
  try {
    CCatV5Part* part = PartOf(document);
    if (part == nullptr) return -6203;
    if (bodyId < 0) return -8202;
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    // A null name counts as length 0. Lengths 1 to 255 pass, 256 is refused.
    if (length == 0 || length >= 256) return -8201;
    // A body that does not exist cannot be published.
    const auto body = part->m_bodies.find(bodyId);
    if (body == part->m_bodies.end()) return -8202;
    const std::string copy = CopyNameBlankControls(name);
    const int objectId = body->second.specObjectId;
    // The clash test sees the cleaned copy, the same text that is stored, and runs before the list
    // is touched, so a refusal leaves the publications as they were. A name clash shares its code
    // with a name of bad length.
    switch (part->FindPublicationClash(copy, objectId, true)) {
      case CCatV5Part::PublicationClash::Name: return -8201;
      case CCatV5Part::PublicationClash::Feature: return -8203;
      case CCatV5Part::PublicationClash::None: break;
    }
    PublicationRecord record;
    record.kind = 1;
    record.objectId = objectId;
    record.bodyId = bodyId;
    record.name = copy;
    part->m_publications.push_back(std::move(record));
    if (part->m_journalOn) {
      std::string text = "<BodyID>" + std::to_string(bodyId) + "</BodyID><PubName>";
      // The name stands between tags here, so characters with a meaning in XML must be escaped or
      // they would break the record.
      AppendXmlEscaped(text, copy);
      text += "</PubName>";
      part->WriteJournalRecord("PublishBody", -1, "", text.c_str());
    }
    return 0;
  } catch (...) {
    return -5603;
  }
}

int CCatiaV5File::SetDefaultPlanesOff() {
  try {
    TraceLine("CCatV5Module::SetDefaultPlanesOff\n");
    TraceLine("Return: %d\n", 0);
    // A missing work document is ignored by the call, so the answer is 0 in that case too.
    TurnDefaultPlanesOff(WorkPartDocument());
    return 0;
  } catch (...) {
    return -5603;
  }
}

void CCatiaV5File::TurnDefaultPlanesOff(CCatiaV5File* document) {
  if (document == nullptr) return;
  document->m_defaultPlanesOff = 1;
  if (document->m_journalOn) document->WriteJournalRecord("DEFAULTPLANESOFF", -1, "", "<DtmPlane>1</DtmPlane>");
}

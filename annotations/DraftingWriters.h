// The drafting sub-objects and the text feature written alike into a part
// and a product: each writer takes the drafting list (and, for the feature,
// the spec list) it fills; the part and product members call them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "annotations/DraftingSubObject.h"
#include "catv5/K7RAnnotation.h"

namespace catv5::annotations {

// The text by which a drafting object points at TPS feature reference.
std::string SpecLinkText(const std::string& containerId, std::uint32_t reference);

std::uint32_t WriteAnnFrame(const DraftingList& target, int frameKind, std::uint32_t owner);
// annotationForm: the text's own position; else an associative (leader) position.
std::uint32_t WriteAssociativePosition(const DraftingList& target, bool annotationForm, std::uint32_t reference,
                                       double x, double y, std::uint32_t owner);
std::uint32_t WriteAssociativeOrientation(const DraftingList& target, std::uint32_t reference, double x, double y,
                                          std::uint32_t owner);
std::uint32_t WriteLeader(const DraftingList& target, int pointCount, const double* x, const double* y, int attach,
                          std::uint32_t owner, int anchorPoint, int gapCount, const double* gaps, int nestedCount,
                          std::uint8_t pointAssociation, std::uint8_t noPosition);
int WriteLeaderList(const DraftingList& target, int count, const K7RLeader* leaders, std::uint32_t annotation,
                    std::uint32_t owner, std::uint32_t attach, bool nested, std::uint8_t firstPosition);
std::uint32_t WriteTextBody(const DraftingList& target, K7RTextProperties& properties, const K7RViewSet& viewSet,
                            int lineCount, const K7RText* lines, bool assocOri);

// The "CATTPSText" feature from release index 7 on: appended to specs, its
// body written by body() in between; set is the annotation set's number,
// draftingPrefix the spec link head of the drafting list. Returns F.
std::uint32_t WriteLateTextFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwText& copy, int r,
                                   const std::string& typeName, bool standalone, int set,
                                   const std::string& draftingPrefix, const std::function<std::uint32_t()>& body);

// After a text's feature and its activity: the implicit leader and its
// position, the text position, the frame and the leader list (F, B: the
// feature's and the body's numbers).
void WriteTextCompanions(const DraftingList& target, const K7RDrwText& copy, std::uint32_t f, std::uint32_t b);
// The same companions of any annotation with its view set and frame kind (0:
// no frame); texts, flag notes and geometrical tolerances share them.
void WriteAnnotationCompanions(const DraftingList& target, const K7RViewSet& viewSet, int frameType, std::uint32_t f,
                               std::uint32_t b);

// Flag notes and geometrical tolerances, part and product: the feature's
// record in `specs` named typeName, its drafting body written by body() in
// between (D or B), its data part with the set number and draftingPrefix;
// urlNumber gives the link number of a flag note's URL (registering its
// template when new). Each returns the feature's number.
std::uint32_t WriteFlagNoteFeature(CCatiaV5File& document, SpecObjectList& specs, const K7RDrwFlagNote& copy, int r,
                                   const std::string& typeName, bool standalone, int set, const char* draftingPrefix,
                                   const std::function<int(const char* url)>& urlNumber,
                                   const std::function<std::uint32_t()>& body);
std::uint32_t WriteToleranceFeature(CCatiaV5File& document, SpecObjectList& specs,
                                    const K7RDrwGeometricalTolerance& copy, int r, const std::string& typeName,
                                    bool standalone, int set, const char* draftingPrefix,
                                    const std::function<std::uint32_t()>& body);
// The "DftGDT" body of a tolerance: B.
std::uint32_t WriteToleranceBody(const DraftingList& target, const K7RDrwGeometricalTolerance& copy);

// The character style of a body written two objects before it ("DrwTextStyle"): its number.
std::uint32_t WriteTextStyle(const DraftingList& target, const K7RTextProperties* properties);
// One sub-text slot of the body owner ("DrwSubText"), its literal next.
void WriteSubText(const DraftingList& target, std::uint32_t owner);
// The literal of the sub-text just written ("LittSubText"); literalClassIndex
// follows a new type's class block (the part's is fixed, 9).
void WriteLittSubText(const DraftingList& target, const char* text, int literalClassIndex);

}  // namespace catv5::annotations

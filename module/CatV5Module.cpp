/*
 * Supplies do-nothing bodies for a module interface that covers files, components, views, scenes
 * and annotations. None of them reads its arguments, writes through them or reaches another
 * method, so a null pointer or an unknown id gets the same answer as a good one. That answer, 0,
 * is also what CCatiaV5File returns when it has written a product view, so the result alone does
 * not tell whether work was done. No order of calls is needed, because no call leaves anything
 * behind for the next.
 */
#include "catv5/CatV5Module.h"

// The interface itself holds no state: every operation does nothing and returns 0.
CCatV5Module::CCatV5Module() = default;
CCatV5Module::CCatV5Module(const CCatV5Module&) = default;
CCatV5Module& CCatV5Module::operator=(const CCatV5Module&) = default;
CCatV5Module::~CCatV5Module() = default;

// The int reference is not written here, so it keeps whatever value the caller gave it.
int CCatV5Module::CreateV5File(char*, char*, int&, bool) { return 0; }
int CCatV5Module::CreateV5File(char*, bool) { return 0; }
int CCatV5Module::CloseV5File(int) { return 0; }
int CCatV5Module::AddExistingComponent(char*, K7RTransform*, int) { return 0; }
int CCatV5Module::SetComponentColor(int, const K7RColor&) { return 0; }
int CCatV5Module::SetComponentVisibility(int, K7RVisibility) { return 0; }
int CCatV5Module::SetComponentTransparency(int, const int&) { return 0; }
int CCatV5Module::SetComponentLineType(int, const int&) { return 0; }
int CCatV5Module::SetComponentLineThickness(int, const int&) { return 0; }
int CCatV5Module::EnableVisualization() { return 0; }
int CCatV5Module::SetBoundingSphere(const K7RBoundingSphere&) { return 0; }
int CCatV5Module::CreateFilter(int, int*, char*, K7RVisibility) { return 0; }
int CCatV5Module::SetFileProperties(const K7RFileProperties&) { return 0; }
int CCatV5Module::SetDefaultPlanesOff() { return 0; }
int CCatV5Module::CreateV5LogFile(char*) { return 0; }
int CCatV5Module::InitializeCATPart(K7RBodyProp*, K7RV5Rx) { return 0; }
int CCatV5Module::InitializeCATProduct(K7RV5Rx) { return 0; }
// Repeated calls keep returning 0, whereas CCatiaV5File::ProcessScenes answers -1 once its session
// flag is set.
int CCatV5Module::ProcessScenes() { return 0; }
int CCatV5Module::CreateCurrentBody(K7RBodyProp*, int) { return 0; }
int CCatV5Module::SetCurrentBody(int) { return 0; }
int CCatV5Module::InitializeCATCGR(K7RV5Rx, bool) { return 0; }
int CCatV5Module::CreateLayers(int, int*, char**) { return 0; }
// The 0 is not a negative code, unlike the -1 and -5100 with which CCatiaV5File reports a lookup
// that found nothing.
int CCatV5Module::GetDatumElementID(char*) { return 0; }
int CCatV5Module::CreateNamedView(K7RProductNamedView*) { return 0; }
int CCatV5Module::CreateNamedView(K7RPartNamedView*) { return 0; }
int CCatV5Module::SetComponentMaterial(int, K7RMaterial*) { return 0; }
int CCatV5Module::CreateSection(K7RSectionPlane*) { return 0; }
// The count and the three arrays stay as passed in, so a caller that reads them afterwards must
// have set them beforehand.
int CCatV5Module::GetSubCompData(int, int&, char**&, int*&, int*&) { return 0; }
// Releases nothing and leaves the three pointers unchanged, which matches GetSubCompData above: it
// allocates nothing.
int CCatV5Module::FreeSubCompData(int, char***, int**, int**) { return 0; }
int CCatV5Module::SetSubCompColor(int, int, const K7RColor&) { return 0; }
int CCatV5Module::SetSubCompTransparency(int, int, const int&) { return 0; }
int CCatV5Module::SetSubCompVisibility(int, int, K7RVisibility) { return 0; }
int CCatV5Module::SetSubCompLineType(int, int, const int&) { return 0; }
int CCatV5Module::SetSubCompLineThickness(int, int, const int&) { return 0; }
int CCatV5Module::SetPreview(char*, int) { return 0; }
int CCatV5Module::ConvertUnicodeToUTF8String(const unsigned short*, unsigned char*&) { return 0; }
// The pointer behind the argument is neither freed nor set to null.
int CCatV5Module::K7RMemoryFree(void**) { return 0; }
int CCatV5Module::ValidateUTF8String(const unsigned char*) { return 0; }
int CCatV5Module::CreateScene(const K7RScene*) { return 0; }
int CCatV5Module::CreateSelectionSet(const char*) { return 0; }
int CCatV5Module::CreateCapture(const K7RCapture*) { return 0; }
int CCatV5Module::UpdateCaptureWithBodies(int, int, const int*) { return 0; }
int CCatV5Module::UpdateCaptureWithAnnotations(int, int, const int*) { return 0; }
int CCatV5Module::PublishBody(int, const char*) { return 0; }
int CCatV5Module::SetComponentProductProp(int, const K7RFileProperties*) { return 0; }
int CCatV5Module::SetComponentInstanceName(int, const char*) { return 0; }
int CCatV5Module::SetSubCompTransformationMatrix(int, int, const K7RTransform*) { return 0; }
// The handle reference is left alone here and in the two creators below, so a handle that was null
// before the call is still null after a result of 0.
int CCatV5Module::CreateV5CATPart(K7RPartOpt*, CK7RCATPart*&) { return 0; }
int CCatV5Module::CreateV5CATProduct(K7RProdOpt*, CK7RCATProduct*&) { return 0; }
int CCatV5Module::CreateV5Cgr(K7RCgrOpt*, CK7RCATCgr*&) { return 0; }
int CCatV5Module::CloseV5CATPart(CK7RCATPart*&) { return 0; }
int CCatV5Module::CloseV5CATProduct(CK7RCATProduct*&) { return 0; }
int CCatV5Module::CloseV5CATCgr(CK7RCATCgr*&) { return 0; }
int CCatV5Module::SetParameterDetails(const K7RParameterSet&) { return 0; }
// The pointer type picks the overload at compile time, so a bare nullptr is ambiguous and needs a
// cast.
int CCatV5Module::SetAnnotation(K7RDrwDatumTarget*) { return 0; }
int CCatV5Module::SetAnnotation(K7RDrwDatumElement*) { return 0; }
int CCatV5Module::SetAnnotation(K7RDrwRoughness*) { return 0; }
int CCatV5Module::SetAnnotation(K7RDrwGeometricalTolerance*) { return 0; }
int CCatV5Module::SetAnnotation(K7RDrwFlagNote*) { return 0; }
int CCatV5Module::SetAnnotation(K7RDrwText*) { return 0; }

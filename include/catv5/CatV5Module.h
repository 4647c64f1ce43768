// The module interface: one virtual operation per API call. The host obtains it
// from CCatiaV5Session::GetSessionObject and calls every document operation
// through it. Each operation returns 0 or a positive value on success and a
// negative code on failure; the interface's own bodies do nothing and return 0.
#pragma once

#include "catv5/Export.h"
#include "catv5/K7RForward.h"
#include "catv5/K7RTypes.h"

// Lets a host build V5 documents through a table of virtual calls, without depending on the class
// that does the work. Components, bodies and captures are addressed by integer ids or numbers,
// while CreateV5CATPart, CreateV5CATProduct and CreateV5Cgr hand out typed handles with close
// calls of their own. No operation is pure virtual, so a derived class whose signature differs by
// one type still compiles, and the call then lands in a base body that reports success and leaves
// output arguments untouched. Callers should therefore give outputs such as journalStatus or a
// handle a known value before the call.
class CATV5_API CCatV5Module {
public:
  CCatV5Module();
  CCatV5Module(const CCatV5Module&);
  CCatV5Module& operator=(const CCatV5Module&);
  // Virtual, so deleting through a CCatV5Module pointer runs the derived destructor. It is
  // declared ahead of slot 1; moving it, or inserting an operation between existing ones, shifts
  // the table for hosts already built against it.
  virtual ~CCatV5Module();

  // Slots 1 to 60, in table order.
  virtual int CreateV5File(char* fileName, char* journalPath, int& journalStatus, bool keepId);
  virtual int CreateV5File(char* fileName, bool keepId);
  virtual int CloseV5File(int id);
  virtual int AddExistingComponent(char* fileName, K7RTransform* placement, int parentComponentId);
  virtual int SetComponentColor(int componentId, const K7RColor& color);
  virtual int SetComponentVisibility(int componentId, K7RVisibility visibility);
  virtual int SetComponentTransparency(int componentId, const int& transparency);
  virtual int SetComponentLineType(int componentId, const int& lineType);
  virtual int SetComponentLineThickness(int componentId, const int& lineThickness);
  virtual int EnableVisualization();
  virtual int SetBoundingSphere(const K7RBoundingSphere& sphere);
  virtual int CreateFilter(int count, int* layerNumbers, char* filterName, K7RVisibility visibility);
  virtual int SetFileProperties(const K7RFileProperties& properties);
  virtual int SetDefaultPlanesOff();
  virtual int CreateV5LogFile(char* journalPath);
  virtual int InitializeCATPart(K7RBodyProp* defaultBodyProp, K7RV5Rx release);
  virtual int InitializeCATProduct(K7RV5Rx release);
  virtual int ProcessScenes();
  virtual int CreateCurrentBody(K7RBodyProp* bodyProp, int parentBodyId);
  virtual int SetCurrentBody(int bodyId);
  virtual int InitializeCATCGR(K7RV5Rx release, bool option);
  virtual int CreateLayers(int count, int* numbers, char** names);
  virtual int GetDatumElementID(char* label);
  virtual int CreateNamedView(K7RProductNamedView* view);
  virtual int CreateNamedView(K7RPartNamedView* view);
  virtual int SetComponentMaterial(int componentId, K7RMaterial* material);
  virtual int CreateSection(K7RSectionPlane* section);
  // The three arrays come back through references and count gives their length. Keep count
  // together with the pointers, because FreeSubCompData needs it again.
  virtual int GetSubCompData(int componentId, int& count, char**& names, int*& ids, int*& levels);
  // Takes the addresses of the three pointers but the count by value, so it can reset the pointers
  // and not the caller's count.
  virtual int FreeSubCompData(int count, char*** names, int** ids, int** levels);
  virtual int SetSubCompColor(int componentId, int subComponentId, const K7RColor& color);
  virtual int SetSubCompTransparency(int componentId, int subComponentId, const int& transparency);
  virtual int SetSubCompVisibility(int componentId, int subComponentId, K7RVisibility visibility);
  virtual int SetSubCompLineType(int componentId, int subComponentId, const int& lineType);
  virtual int SetSubCompLineThickness(int componentId, int subComponentId, const int& lineThickness);
  virtual int SetPreview(char* imageBytes, int size);
  virtual int ConvertUnicodeToUTF8String(const unsigned short* text, unsigned char*& result);
  // A typed pointer's address does not convert to void** by itself; the unsigned char* from
  // ConvertUnicodeToUTF8String, for instance, needs a cast here.
  virtual int K7RMemoryFree(void** block);
  virtual int ValidateUTF8String(const unsigned char* text);
  virtual int CreateScene(const K7RScene* scene);
  virtual int CreateSelectionSet(const char* name);
  virtual int CreateCapture(const K7RCapture* capture);
  virtual int UpdateCaptureWithBodies(int captureNumber, int count, const int* bodyIds);
  virtual int UpdateCaptureWithAnnotations(int captureNumber, int count, const int* annotationNumbers);
  virtual int PublishBody(int bodyId, const char* name);
  virtual int SetComponentProductProp(int componentId, const K7RFileProperties* properties);
  virtual int SetComponentInstanceName(int componentId, const char* name);
  virtual int SetSubCompTransformationMatrix(int componentId, int subComponentId, const K7RTransform* transform);
  virtual int CreateV5CATPart(K7RPartOpt* options, CK7RCATPart*& handle);
  virtual int CreateV5CATProduct(K7RProdOpt* options, CK7RCATProduct*& handle);
  virtual int CreateV5Cgr(K7RCgrOpt* options, CK7RCATCgr*& handle);
  virtual int CloseV5CATPart(CK7RCATPart*& handle);
  virtual int CloseV5CATProduct(CK7RCATProduct*& handle);
  virtual int CloseV5CATCgr(CK7RCATCgr*& handle);
  virtual int SetParameterDetails(const K7RParameterSet& parameters);
  // The overload is chosen at compile time from the pointer's static type, so a bare nullptr is
  // ambiguous. A derived class that overrides only some overloads hides the others for calls made
  // through the derived type.
  virtual int SetAnnotation(K7RDrwDatumTarget* annotation);
  virtual int SetAnnotation(K7RDrwDatumElement* annotation);
  virtual int SetAnnotation(K7RDrwRoughness* annotation);
  virtual int SetAnnotation(K7RDrwGeometricalTolerance* annotation);
  virtual int SetAnnotation(K7RDrwFlagNote* annotation);
  virtual int SetAnnotation(K7RDrwText* annotation);
};

// The document's write-outs of the fixed CGR streams.
#include "cgr/CgrAnnotations.h"
#include "cgr/CgrContainers.h"
#include "core/containers/WriteOut.h"
#include "core/document/CatiaV5File.h"

namespace {

// Writes the stream from firstRelease on; 0 below it, -1 for an invalid release.
template <class T>
int WriteCgrStream(CCatiaV5File& document, ContainerRegistry registry, int number, int firstRelease) {
  const int r = CgrStoreRelease(document);
  if (r < 0) return -1;
  if (r < firstRelease) return 0;
  return WriteBuiltContainer<T>(document, registry, number);
}

// The annotation streams: what was registered, 0 when nothing was (the
// stream does not exist for the store), -1 when it could not be built.
template <class T>
int WriteCgrAnnotStream(CCatiaV5File& document, int number) {
  T container;
  if (container.BuildContent(document) != 0) return -1;
  if (document.FindContainer(ContainerRegistry::CgrStream, number) == nullptr) return 0;
  return document.WriteRegisteredContent(ContainerRegistry::CgrStream, number);
}

}  // namespace

int CCatiaV5File::WriteCgrHeaderContainer() {
  const int number = CgrStoreRelease(*this) == 2 ? kCgrHeaderFlat : kCgrHeaderRecord;
  return WriteCgrStream<CCGRHeader>(*this, ContainerRegistry::CgrStream, number, 2);
}

int CCatiaV5File::WriteCgrDescribeContainer() {
  const int number = CgrStoreRelease(*this) == 2 ? kCgrDescribeFlat : kCgrDescribeRecord;
  return WriteCgrStream<CCGRDescribe>(*this, ContainerRegistry::CgrStream, number, 2);
}

int CCatiaV5File::WriteCgrMainContainer() {
  return WriteCgrStream<CCGRMain>(*this, ContainerRegistry::CgrStream, kCgrMain, 0);
}

int CCatiaV5File::WriteCgrSceneGraph1Container() {
  return WriteCgrStream<CCGRSceneGraph1>(*this, ContainerRegistry::CgrStream, kCgrSceneGraph1, 3);
}

int CCatiaV5File::WriteCgrSceneGraph2Container() {
  return WriteCgrStream<CCGRSceneGraph2>(*this, ContainerRegistry::CgrStream, kCgrSceneGraph2, 3);
}

int CCatiaV5File::WriteCgrDescribe2Container() {
  return WriteCgrStream<CCGRDescribe2>(*this, ContainerRegistry::CgrStream, kCgrDescribe2, 3);
}

int CCatiaV5File::WriteCgrMainDataStream1Container() {
  return WriteCgrStream<CCGRMainDataStream1>(*this, ContainerRegistry::CgrStream, kCgrMainDataStream1, 0);
}

int CCatiaV5File::WriteCgrMainDataStream2Container() {
  return WriteCgrStream<CCGRMainDataStream2>(*this, ContainerRegistry::CgrStream, kCgrMainDataStream2, 0);
}

int CCatiaV5File::WriteCgrHeader2Container() {
  return WriteCgrStream<CCGRHeader2>(*this, ContainerRegistry::CgrStream, kCgrHeader2, 3);
}

int CCatiaV5File::WriteCgrGuidFileContainer() {
  return WriteCgrStream<CCGRGUID_File>(*this, ContainerRegistry::CgrFile, kCgrGuidFile, 2);
}

int CCatiaV5File::WriteCgrAnnotationContainer() {
  const int written = WriteCgrAnnotStream<CCGRAnnotation>(*this, kCgrAnnotation);
  return written < 0 ? -1 : 0;
}

int CCatiaV5File::WriteCgrAnnotStream3Container() {
  return WriteCgrAnnotStream<CCGRAnnotMainDataStream3Block>(*this, kCgrAnnotXml);
}

int CCatiaV5File::WriteCgrAnnotStream4Container() {
  return WriteCgrAnnotStream<CCGRAnnotMainDataStream4Block>(*this, kCgrAnnotBlock4);
}

int CCatiaV5File::WriteCgrAnnotStream5Container() {
  return WriteCgrAnnotStream<CCGRAnnotMainDataStream5Block>(*this, kCgrAnnotBlock5);
}

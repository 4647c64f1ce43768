// The document's write-outs of the fixed CGR streams.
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

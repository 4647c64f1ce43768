// The filters of a part traversal on read option 10.
#include "reader/documents/C5PartInside.h"

bool CC5TraverseVisitsEntity(int option10, int seeBodyFlag) {
  if (option10 == 0) return seeBodyFlag == 0;
  if (option10 == 2) return true;
  return seeBodyFlag != 0;
}

bool CC5TraverseVisitsGroup(int option10, int seeBodyFlag, int isResultObject) {
  if (option10 == 0) return seeBodyFlag == 0 && isResultObject != 0;
  if (option10 == 2) return seeBodyFlag != 0 || isResultObject != 0;
  return seeBodyFlag != 0;
}

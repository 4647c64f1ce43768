// v5info --cgr-annotations: the 3D annotations of a .cgr file, or of the CGR
// data a CATPart holds: per view plane its name, axes and annotations, per
// annotation its name, TPSLoc type, primitive counts by type and bounding
// sphere. A file without annotations gives an empty set.
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "catv5/reader/CC5Exception.h"
#include "reader/cgr/C5Cgr.h"
#include "reader/cgr/annotations/C5CgrAnnotSet.h"
#include "reader/documents/C5PartInside.h"
#include "reader/file/V5FileContext.h"

namespace {

// Types outside the list share the name "other". The caller counts by type number, so one line can
// hold several "other" entries with separate counts.
const char* PrimitiveName(int type) {
  switch (type) {
    case kCgrPrimText: return "text";
    case kCgrPrimArcCircle: return "arc";
    case kCgrPrimArcEllipse: return "ellipse arc";
    case kCgrPrimPolyLine: return "polyline";
    case kCgrPrimPolygon: return "polygon";
    case kCgrPrimRectangle: return "rectangle";
    case kCgrPrimArrow: return "arrow";
    case kCgrPrimSymbol: return "symbol";
    default: return "other";
  }
}

// Prints the view planes first, then the annotations. The numbers in a view's annotation list are
// printed as stored, without being looked up or checked against the annotations that follow.
void PrintSet(const CC5CGRAnnotationSet& set) {
  std::printf("annotation set %s: %d annotation%s, %d view plane%s\n",
              set.GetName() != nullptr ? set.GetName() : "(no name)", set.GetAnnotationCount(),
              set.GetAnnotationCount() == 1 ? "" : "s", set.GetViewCount(), set.GetViewCount() == 1 ? "" : "s");
  for (int j = 0; j < set.GetViewCount(); ++j) {
    CC5CGRViewPlane* v = nullptr;
    // The call gets a copy of the index, so the loop counter stays intact whatever the call does
    // with its argument. A view that cannot be fetched is skipped, which leaves a gap in the
    // printed numbers.
    int at = j;
    if (!set.GetView(&v, at)) continue;
    const char* name = nullptr;
    v->GetName(&name);
    std::printf("view %d: %s\n", j, name != nullptr ? name : "(no name)");
    for (int axis = 0; axis < 3; ++axis) {
      CC5CGRGraphicPrimitive* line = nullptr;
      int k = axis;
      const float* points = nullptr;
      int n = 0, flag = 0;
      // The order of the tests matters: the cast and GetPoints run only once an axis line was
      // delivered, and n >= 2 guarantees separate first and last points. Points are x, y pairs, so
      // the last one sits at 2n - 2 and 2n - 1: indices 2 and 3 for n = 2, 4 and 5 for n = 3.
      // Points in between are not shown.
      if (v->GetAxisLine(&line, k) && static_cast<CC5CGR2DPolyLine*>(line)->GetPoints(&points, &n, &flag) && n >= 2)
        std::printf("  axis %d: (%g, %g) to (%g, %g)\n", axis, static_cast<double>(points[0]),
                    static_cast<double>(points[1]), static_cast<double>(points[2 * n - 2]),
                    static_cast<double>(points[2 * n - 1]));
      else
        std::printf("  axis %d: none\n", axis);
    }
    int count = 0;
    const std::int32_t* list = nullptr;
    std::printf("  annotations:");
    // "none" means that the list could not be fetched. A fetched list with count 0 prints nothing
    // after the colon.
    if (v->GetAnnotationList(&count, &list))
      for (int i = 0; i < count; ++i) std::printf(" %d", list[i]);
    else
      std::printf(" none");
    std::printf("\n");
  }
  for (int i = 0; i < set.GetAnnotationCount(); ++i) {
    CC5CGRAnnotation* a = nullptr;
    int at = i;
    if (!set.GetAnnotation(&a, at)) continue;
    const char* name = nullptr;
    a->GetName(&name);
    std::printf("annotation %d: %s, type %d\n", i, name != nullptr ? name : "(no name)", a->GetType());
    // The ordered map lists the kinds by ascending type number, independent of the order of the
    // primitives in the annotation.
    std::map<int, int> byType;
    const int n = a->GetPrimitiveCount();
    for (int k = 0; k < n; ++k) {
      CC5CGRGraphicPrimitive* p = nullptr;
      // A primitive that cannot be fetched is not tallied, yet it stays in the total n, so the
      // counts by kind can add up to less than the total.
      if (a->GetPrimitive(k, &p)) ++byType[p->GetPrimitiveType()];
    }
    std::printf("  primitives: %d", n);
    for (const auto& [type, count] : byType) std::printf(", %d %s", count, PrimitiveName(type));
    std::printf("\n");
    CC5CGR3DBoundingSphere* sphere = nullptr;
    const float* c = nullptr;
    // The centre is asked for only after a sphere was delivered, and its three coordinates are
    // read only when both calls succeed.
    if (a->GetBoundingSphere(&sphere) && sphere->GetCenter(&c))
      std::printf("  bounding sphere: radius %g, centre (%g, %g, %g)\n", static_cast<double>(sphere->GetRadius()),
                  static_cast<double>(c[0]), static_cast<double>(c[1]), static_cast<double>(c[2]));
    else
      std::printf("  bounding sphere: none\n");
  }
}

bool HasCgrExtension(const std::string& path) {
  if (path.size() < 4) return false;
  std::string tail = path.substr(path.size() - 4);
  for (char& ch : tail) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return tail == ".CGR";
}

// Messages about files that do not read go to stderr, while an empty annotation set is a normal
// result on stdout with status 0.
int Describe(const char* path) {
  CC5PartInside part;
  const bool cgrFile = HasCgrExtension(path);
  if (cgrFile) {
    // An exception leaves this start value in place, so a throw and a wrong document kind end in
    // the same message and status.
    int kind = -1;
    try {
      kind = part.ReadCgrFile(path);
    } catch (CC5Exception* e) {
      // The reader throws a pointer to the exception, so the handler has to delete it.
      delete e;
    }
    if (kind != kCC5CgrFileDocument) {
      std::fprintf(stderr, "%s: cannot be read as a CGR file\n", path);
      return 1;
    }
  } else if (part.OpenPartFile(path) != 0) {
    std::fprintf(stderr, "%s: cannot be opened as a V5 document\n", path);
    return 1;
  }
  V5FileEnableReadOption4(part.GetFileContext());
  CC5Cgr* cgr = part.GetCgrDocument();
  // Missing CGR data is an error only for a .cgr file. Other documents may lack it and reach the
  // empty-set message below.
  if (cgr == nullptr && cgrFile) {
    std::fprintf(stderr, "%s: its CGR data do not read\n", path);
    return 1;
  }
  std::printf("%s:\n", path);
  if (cgr == nullptr) {
    // A product or another document without CGR data of its own.
    std::printf("no CGR data: empty annotation set\n");
    return 0;
  }
  CC5CGRAnnotationSet* set = nullptr;
  // A false return and a null set are treated alike, so PrintSet can dereference the pointer
  // without a further test.
  if (!cgr->ReadAnnotationSet(&set) || set == nullptr) {
    std::printf("CGR release %d: empty annotation set\n", cgr->GetRelease());
    return 0;
  }
  PrintSet(*set);
  return 0;
}

}  // namespace

// v5info --cgr-annotations FILE...
int InfoCgrAnnotationsMain(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: v5info --cgr-annotations FILE...\n");
    return 2;
  }
  int status = 0;
  // Each file is described even after a failure, and a single 1 stays in the final status.
  for (int i = 2; i < argc; ++i) status |= Describe(argv[i]);
  return status;
}

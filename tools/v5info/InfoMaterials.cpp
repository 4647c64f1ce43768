// v5info --materials: the materials of each document's "CATMaterialCont"
// container: for a part and for a product's nodes each applied material with
// its name and the values of its analysis, composite, drawing and rendering
// aspects and its shaders; a material library's families; "no material" when
// the document has no such container.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catv5/reader/CC5Manager.h"
#include "catv5/reader/CC5MaterialDocument.h"
#include "catv5/reader/CC5ReadOptions.h"
#include "catv5/reader/CC5Reader.h"
#include "reader/documents/C5PartInside.h"
#include "reader/documents/C5ProductInside.h"
#include "reader/documents/CC5BlockHolder.h"
#include "catv5/reader/CC5MaterialFeature.h"
#include "reader/file/V5FileContext.h"
#include "reader/file/V5FileIdentify.h"
#include "reader/file/V5FileStreams.h"
#include "catv5/reader/CC5TypedMaterials.h"
#include "reader/material/RenderingMaterialLiterals.h"
#include "reader/material/RmaShaderObjects.h"
#include "reader/spec/CC5SpecBlock.h"
#include "reader/product/CC5ProdAsm.h"
#include "reader/spec/CC5SpecObject.h"
#include "tools/v5info/InfoMaterialLibrary.h"
#include "tools/v5info/InfoMaterialTextures.h"

namespace {

// 1 when the file has a non-empty "CATMaterialCont" stream, 0 when not, -1
// when it cannot be opened.
int HasMaterialContainer(const char* path) {
  V5FileContext context;
  // The context is set up before the open because both ways out close it: a failed open calls
  // V5FileClose too, before -1 is returned.
  V5FileInitContext(&context, 0);
  if (V5FileOpen(path, &context, 0) != 0) {
    V5FileClose(&context);
    return -1;
  }
  int found = 0;
  char name[256];
  for (int k = 0; k < V5FileStreamCount(&context) && found == 0; ++k) {
    // Emptied on every pass, so a name call that writes nothing cannot leave the previous stream's
    // name to be compared again.
    name[0] = '\0';
    V5FileStreamName(k, name, &context);
    if (std::strcmp(name, "CATMaterialCont") == 0 && V5FileStreamSize(k, &context) > 0) found = 1;
  }
  V5FileClose(&context);
  return found;
}

// Takes over the string: it is copied and then freed, so the caller must not touch the pointer
// afterwards. Null becomes "(none)", and freeing null does nothing.
std::string Text(char* text) {
  std::string s = text != nullptr ? text : "(none)";
  std::free(text);
  return s;
}

void PrintValues(const char* kind, const double* v, int n) {
  std::printf("    analysis %s:", kind);
  // Seventeen significant digits are enough to read the same double back, so two listings can be
  // compared value by value.
  for (int i = 0; i < n; ++i) std::printf(" %.17g", v[i]);
  std::printf("\n");
}

void PrintAnalysis(const CC5AnalysisMaterial& a) {
  int kind = 0;
  if (a.GetAnalysisType(&kind) != 1) return;
  // Sized for the longest set, the 20 values of the orthotropic 3D kind. A kind with more values
  // needs a larger array, and the count given to PrintValues has to match what its getter fills
  // in.
  double v[20];
  switch (kind) {
    case kCC5AnalysisIsotropic: a.GetIsotropicValues(v); PrintValues("isotropic", v, 5); break;
    case kCC5AnalysisOrthotropic: a.GetOrthotropicValues(v); PrintValues("orthotropic", v, 18); break;
    case kCC5AnalysisFiber: a.GetFiberValues(v); PrintValues("fiber", v, 14); break;
    case kCC5AnalysisHoneyComb: a.GetHoneyCombValues(v); PrintValues("honeycomb", v, 7); break;
    case kCC5AnalysisOrthotropic3D: a.GetOrthotropic3DValues(v); PrintValues("orthotropic 3D", v, 20); break;
    // Any kind without a case of its own ends here and is shown as anisotropic with 13 values.
    default: a.GetAnisotropicValues(v); PrintValues("anisotropic", v, 13); break;
  }
}

void PrintDrawing(const CC5DrawingMaterial& d) {
  int kind = 0;
  const int r = d.GetPatternType(&kind);
  std::printf("    drawing: pattern kind %d (status %d)\n", kind, r);
  int count = 0;
  // Hatchings are listed for pattern kind 0 alone, and only when the count getter reports 1; other
  // kinds end with the line above.
  if (kind == 0 && d.GetHatchingCount(&count) == 1) {
    for (int i = 0; i < count; ++i) {
      char* comment = nullptr;
      double angle = 0, pitch = 0, offset = 0;
      unsigned char* color = nullptr;
      int texture = 0, thickness = 0;
      d.GetHatching(i, &comment, &angle, &pitch, &offset, &color, &texture, &thickness);
      std::printf("      hatching %d: angle %g pitch %g offset %g thickness %d texture %d", i, angle, pitch, offset,
                  thickness, texture);
      if (color != nullptr) std::printf(" colour %d %d %d", color[0], color[1], color[2]);
      // Text frees the comment. The temporary string it returns lives until the printf call has
      // finished, so its c_str() stays valid for the output.
      std::printf(" comment %s\n", Text(comment).c_str());
      std::free(color);
    }
  }
}

void PrintRendering(const CC5RenderingMaterial& r) {
  CC5RmaLighting l;
  const int s = r.GetLighting(&l);
  // A null ambient colour drops the whole lighting line, the status included. The four frees below
  // run in either case, since free accepts null.
  if (l.ambientColor != nullptr)
    std::printf("    rendering (status %d): luminosity %g contrast %g shininess %g specular exponent %g "
                "transparency %g refraction %g reflectivity %g ambient %d %d %d diffuse %d %d %d specular %d %d %d "
                "transparency colour %d %d %d reflection mode %d\n",
                s, l.luminosity, l.contrast, l.shininess, l.specularExponent, l.transparency, l.refraction,
                l.reflectivity, l.ambientColor[0], l.ambientColor[1], l.ambientColor[2], l.diffuseColor[0],
                l.diffuseColor[1], l.diffuseColor[2], l.specularColor[0], l.specularColor[1], l.specularColor[2],
                l.transparencyColor[0], l.transparencyColor[1], l.transparencyColor[2], l.reflectionMode);
  std::free(l.ambientColor);
  std::free(l.diffuseColor);
  std::free(l.specularColor);
  std::free(l.transparencyColor);
  int texture = 0;
  r.GetTextureType(&texture);
  std::printf("    texture type %d\n", texture);
  PrintMaterialTexture(r, stdout);
  CC5RmaShader* shader = nullptr;
  r.GetShader(&shader);
  // Shaders form a chain, walked node by node. The limit of 64 ends a chain that is very long or
  // leads back into itself.
  for (int depth = 0; shader != nullptr && depth < 64; ++depth) {
    // Preset, so 500 in the output can mean that the getter left the type unset.
    int type = 500;
    shader->GetShaderType(&type);
    std::printf("    shader type %d, %d parameter(s)\n", type, shader->GetParameterCount());
    for (int i = 0; i < shader->GetParameterCount(); ++i) {
      CC5RmaParameter* p = nullptr;
      shader->GetParameter(i, &p);
      if (p == nullptr) continue;
      const char* valueType = nullptr;
      p->GetParameterType(&valueType);
      char* display = nullptr;
      p->GetDisplayName(&display);
      // This string hides the shader's integer type inside the loop. A null value type becomes an
      // empty string, which matches none of the names below, so the value is then printed as text.
      const std::string type = valueType != nullptr ? valueType : "";
      std::printf("      %s (%s) = ", display != nullptr ? display : "(no display name)",
                  valueType != nullptr ? valueType : "(none)");
      std::free(display);
      // A colour has its own getter, which fills three integers and an intensity. The other types
      // come from GetValue as one untyped buffer.
      if (type == "CATRmaColor") {
        int rgb[3];
        double intensity = 0;
        p->GetColorValue(rgb, &intensity);
        std::printf("%d %d %d, intensity %g\n", rgb[0], rgb[1], rgb[2], intensity);
      } else {
        void* value = nullptr;
        // The type name decides how the buffer is read: one double for a scalar, one int for an
        // integer or boolean, three doubles for a vector, and a character string for whatever
        // else. A new type with another layout needs its own branch, or its bytes would be printed
        // as text.
        p->GetValue(&value);
        if (value == nullptr)
          std::printf("(none)\n");
        else if (type == "CATRmaScalar")
          std::printf("%.17g\n", *static_cast<double*>(value));
        else if (type == "CATRmaInteger" || type == "CATRmaBoolean")
          std::printf("%d\n", *static_cast<int*>(value));
        else if (type == "CATRmaVector")
          std::printf("%g %g %g\n", static_cast<double*>(value)[0], static_cast<double*>(value)[1],
                      static_cast<double*>(value)[2]);
        else
          std::printf("\"%s\"\n", static_cast<char*>(value));
        std::free(value);
      }
      delete p;
    }
    CC5RmaShader* next = nullptr;
    // The next shader has to be fetched before the current one is deleted, as it is reached
    // through the current one.
    shader->GetNode(&next);
    delete shader;
    shader = next;
  }
  // Null after a chain that ended by itself. When the limit stopped the walk, this is the 65th
  // shader, fetched but not printed, and it is released here.
  delete shader;
}

// The values of each aspect of one applied material, after its heading line.
void PrintAspects(const CC5MaterialFeature& m) {
  // The four aspects follow one pattern: the pointer starts as null, is filled by the getter,
  // printed if set, and deleted here. An aspect the material lacks prints nothing, and deleting
  // null has no effect.
  CC5AnalysisMaterial* a = nullptr;
  m.GetAnalysisMaterial(&a);
  if (a != nullptr) PrintAnalysis(*a);
  delete a;
  CC5CompositeMaterial* c = nullptr;
  m.GetCompositeMaterial(&c);
  if (c != nullptr) {
    // Zeroed first, so the values printed are defined even if the getter fails; the status beside
    // them tells the two cases apart.
    CC5CompositeValues v{};
    const int s = c->GetCompositeValues(&v);
    std::printf("    composite (status %d): kind %d values", s, v.kind);
    for (double d : v.values) std::printf(" %.17g", d);
    std::printf("\n");
  }
  delete c;
  CC5DrawingMaterial* d = nullptr;
  m.GetDrawingMaterial(&d);
  if (d != nullptr) PrintDrawing(*d);
  delete d;
  CC5RenderingMaterial* r = nullptr;
  m.GetRenderingMaterial(&r);
  if (r != nullptr) PrintRendering(*r);
  delete r;
}

// The label and the document-property name of a material, "(none)" when absent.
std::string Names(const CC5MaterialFeature& m) {
  char* label = nullptr;
  m.GetLabel(&label);
  char* name = nullptr;
  // The getter requires this argument; the link is not part of the printed heading.
  std::int32_t link = -1;
  m.GetMaterialName(&name, &link);
  const std::string labelText = Text(label);
  return "label " + labelText + ", name " + Text(name);
}

int DescribePartMaterials(const char* path) {
  CC5ReadOptions options;
  // Set before the part is constructed, because the constructor receives the options.
  options.ReadSpecifications = 1;
  options.ReadMaterials = 1;
  int type = -3;
  CC5PartInside part(path, nullptr, &type, &options, 0);
  if (part.LoadFailed()) {
    std::printf("%s: cannot be read (error %d)\n", path, CC5GetLastError());
    return 1;
  }
  part.CompleteLoad();
  CC5SpecBlock* block = CC5GetBlock(part.GetBlockHolder(), 8);
  int shown = 0;
  for (int i = 0; i < CC5SpecBlock::GetFeatureCount(block); ++i) {
    const CC5SpecObject* f = CC5SpecBlock::GetFeature(block, i);
    const int family = CC5SpecObject::GetTypeFamily(f);
    // An applied material is a feature of family 19 or 20 with type code 2. For example 19/2 and
    // 20/2 are listed, while 19/3 is passed over.
    if ((family != 19 && family != 20) || CC5SpecObject::GetTypeCode(f) != 2) continue;
    CC5MaterialFeature m(&part, CC5SpecObject::GetTag(f), block, 0);
    // The first number counts the listed materials from 1; the tag in brackets identifies the
    // feature in the block, so the two usually differ.
    std::printf("  material %d (feature %d, %d/2): %s\n", ++shown, CC5SpecObject::GetTag(f), family,
                Names(m).c_str());
    PrintAspects(m);
  }
  if (shown == 0) std::printf("  no applied material\n");
  return 0;
}

// The materials applied to a product's nodes, depth first from the root:
// each with its component number, instance name and aspects.
int DescribeProductMaterials(const char* path) {
  CC5ReadOptions options;
  options.ReadSpecifications = 1;
  // Geometry is left out, since the listing uses just the nodes and their materials.
  options.ReadGeometry = 0;
  options.ReadMaterials = 1;
  int type = 1;
  CC5ProductInside product(path, &type, &options, 0);
  if (product.GetNode() == nullptr || product.IsLoaded() == 0) {
    std::printf("%s: cannot be read (error %d)\n", path, CC5GetLastError());
    return 1;
  }
  // Serves as a stack and owns the nodes waiting in it, so a node is freed once it has been
  // described and its components have been pushed.
  std::vector<std::unique_ptr<CC5ProductInside>> pending;
  int shown = 0;
  auto describe = [&shown](const CC5ProductInside& node) {
    // The node hands over the material object, which is freed when the lambda returns; null means
    // that no material is applied to this node.
    std::unique_ptr<CC5MaterialFeature> m(node.GetMaterial());
    if (m == nullptr) return;
    const char* instance = node.GetInstanceName();
    std::printf("  material %d (component #%d \"%s\", application %d): %s\n", ++shown, node.GetComponentNumber(),
                instance != nullptr ? instance : "", node.GetNode()->GetMaterialIndex(), Names(*m).c_str());
    PrintAspects(*m);
  };
  // The root is a local object and is described directly. Put into the stack, it would be deleted
  // by a unique_ptr that does not own it.
  describe(product);
  // Pushed from last to first so that the first component is popped first. With components A and
  // B, B goes in before A; A is popped, its own components land above B, and B follows after the
  // whole of A's subtree.
  for (int i = product.GetComponentCount() - 1; i >= 0; --i) pending.emplace_back(product.GetComponent(i));
  while (!pending.empty()) {
    // Moved out before the pop, because pushing the node's components can reallocate the vector
    // and would invalidate a reference to its last element.
    std::unique_ptr<CC5ProductInside> node = std::move(pending.back());
    pending.pop_back();
    if (node == nullptr) continue;
    describe(*node);
    for (int i = node->GetComponentCount() - 1; i >= 0; --i) pending.emplace_back(node->GetComponent(i));
  }
  if (shown == 0) std::printf("  no applied material\n");
  return 0;
}

}  // namespace

// File names start at argv[2], after the option itself. A file that fails sets the status to 1 and
// the loop goes on, so one bad file does not hide the others; without any file the result is 0.
int InfoMaterialsMain(int argc, char** argv) {
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    const char* path = argv[i];
    // Checked before the document type, so a file without materials is reported at once and never
    // loaded. That is a normal answer and leaves the status at 0.
    const int has = HasMaterialContainer(path);
    if (has < 0) {
      std::printf("%s: cannot be opened\n", path);
      status = 1;
      continue;
    }
    if (has == 0) {
      std::printf("%s: no material\n", path);
      continue;
    }
    int release = -1, servicePack = -1, extension = -1, platform = -1;
    V5FileContext probe;
    V5FileInitContext(&probe, 1);
    const int type = V5FileIdentify(path, &release, &servicePack, &extension, &platform, &probe);
    if (type == kV5TypePart) {
      std::printf("%s:\n", path);
      status |= DescribePartMaterials(path);
    } else if (type == kV5TypeProduct) {
      std::printf("%s:\n", path);
      status |= DescribeProductMaterials(path);
    } else if (type == kV5TypeMaterial) {
      // Through the entry function, as a host opens a library.
      CC5SetLastError(0);
      CC5Object* opened = CC5OpenMaterialDocument(path, type);
      // The cast gives null both for a failed open and for an object of another class. The error
      // was cleared just before, so a non-zero value here belongs to this open.
      CC5MaterialDocument* library = dynamic_cast<CC5MaterialDocument*>(opened);
      if (library == nullptr || CC5GetLastError() != 0) {
        std::printf("%s: cannot be read (error %d)\n", path, CC5GetLastError());
        // Released through the pointer the open returned, even on failure, when it may hold an
        // object of another class. The library pointer names the same object and must not be used
        // after a release.
        CC5ReleaseObject(&opened);
        status = 1;
        continue;
      }
      std::printf("%s:\n", path);
      InfoPrintMaterialLibrary(*library, stdout);
      CC5ReleaseObject(&opened);
    } else {
      // A document kind without a listing is no failure, so the status is unchanged.
      std::printf("%s: a material container (the materials of this document kind are not listed)\n", path);
    }
  }
  return status;
}

// v5demo: a small host program of the library.
//
//   v5demo [command] [options] [output]
//
// Commands:
//   part      write a CATPart set up with a part body for a target release (the default)
//   session   start a session with the trace log on, get the module, end the
//             session and print the trace log
//   cube      write a CATPart holding one solid box of six planar faces
//   cylinder  write a CATPart holding a solid cylinder of two half faces and two caps
//   seam      write a cylinder whose side face runs over its seam: the shell
//             builder isolates its faces into sheet bodies (-5043)
//   product   write three cube CATParts in a folder beside the product (the
//             first the annotated cube), then a CATProduct placing them, with
//             annotations of its own from V5R19, for a target release
//   wire      write a CATPart with one of each wireframe entity, an axis system,
//             a small point cloud and a mesh
//   assembly  write two cube CATParts, a CATProduct of both and a CATProduct
//             holding that sub-product twice and a cube once, with overrides
//   cgr       write a CGR holding a tessellated sphere through a CGR handle
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "catv5/catv5.h"
#include "tools/common/Releases.h"
#include "tools/common/StatusCodes.h"
#include "AssemblyModel.h"
#include "CgrModel.h"
#include "SolidModels.h"
#include "WireModel.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: v5demo [command] [options] [output]\n"
         "\n"
         "commands:\n"
         "  part      write an empty CATPart, demo.CATPart (default)\n"
         "  session   start a session with the trace log on, get the module,\n"
         "            end the session and print the trace log\n"
         "  cube      write a solid box of six planar faces, cube.CATPart\n"
         "  cylinder  write a solid cylinder of two half faces and two caps,\n"
         "            cylinder.CATPart\n"
         "  seam      write a cylinder whose side face runs over its seam twice;\n"
         "            its faces are isolated into sheet bodies, seam.CATPart\n"
         "  annotations  write the cube with a framed text annotation on the part,\n"
         "            annotations.CATPart\n"
         "  wire      write one of each wireframe entity, an axis system, a point\n"
         "            cloud and a mesh, wire.CATPart\n"
         "  product   write three cube parts in <name>_parts beside the product (the\n"
         "            first the annotated cube of annotations) and a CATProduct\n"
         "            placing them, demo.CATProduct or the .CATProduct path given\n"
         "            as output; from V5R19 the product carries a text, a datum\n"
         "            element, a flag note, a geometrical tolerance, a roughness and\n"
         "            a datum target of its own, set through the module\n"
         "            (also <name>_scenes.CATProduct: the first cube with a scene,\n"
         "            a section and the same six annotations, through a product\n"
         "            handle)\n"
         "  assembly  write CubeA and CubeB CATParts, SubAssembly.CATProduct of both\n"
         "            and Assembly.CATProduct holding the sub-product twice and\n"
         "            CubeA once, with a colour and a placement on a sub-component\n"
         "  cgr       write a sphere of T triangles as a CGR through a CGR handle,\n"
         "            demo.cgr or the .cgr path given as output\n"
         "\n"
         "options:\n"
         "  --release R   target release: index 0 (V5R10) to 18 (V5-6R2018) or a name\n"
         "                (V5R21, R21, V5-6R2015, 2015), default 10 (V5R20)\n"
         "  --handles     cube, cylinder, seam: write through a part handle\n"
         "                (CreateV5CATPart ... CloseV5CATPart) instead of the work part\n"
         "  --triangles T cgr: the sphere's triangle count, default 2000\n"
         "  --flat        cgr: the flat visual list of a solid body instead of a\n"
         "                representation collection\n"
         "  --annotations cgr: a view plane and one 3D annotation of each of the six\n"
         "                types (release index 4 or later)\n"
         "  --help        show this text\n"
         "\n"
         "output: the folder that receives the files, or for part a .CATPart path\n"
         "        (default: a new temporary folder)\n";
}

std::filesystem::path OutputFolder(const std::string& given) {
  if (!given.empty()) {
    std::filesystem::create_directories(given);
    return given;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "v5demo-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
  return pattern;
}

int RunSession(const std::filesystem::path& folder) {
  ::setenv("VEK_MEROLIN_LOGFILE", "TRUE", 1);
  ::setenv("VEK_MEROLIN_LOGFILE_PATH", folder.string().c_str(), 1);
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  if (module == nullptr) {
    std::cerr << "v5demo: no session object\n";
    return 1;
  }
  CCatiaV5Session::TerminateV5Session();

  std::filesystem::path log = folder / "VEK_MEROLIN_LOGFILE.log";
  std::ifstream in(log);
  if (!in) {
    std::cerr << "v5demo: no trace log in " << folder << "\n";
    return 1;
  }
  std::cout << "trace log " << log.string() << " (library " << CC5GetMerolinVersion() << "):\n";
  std::cout << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return 0;
}

// The part's path: the output itself when it names a .CATPart file, else
// the default name in the output folder.
std::string PartPath(const std::string& output, const char* defaultName = "demo.CATPart") {
  std::string lower = output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 8 && lower.compare(lower.size() - 8, 8, ".catpart") == 0) {
    std::filesystem::path file(output);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return output;
  }
  return (OutputFolder(output) / defaultName).string();
}

int RunPart(const std::string& path, int release) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RBodyProp body;
  body.bodyType = 2;
  int status = module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release));
  std::string file = path;
  int id = status == 0 ? module->CreateV5File(file.data(), false) : status;
  int closed = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  if (closed < 0) {
    std::cerr << "v5demo: writing " << path << " failed: " << catv5::tools::DescribeStatus(closed) << "\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes)\n";
  return 0;
}

// Writes one of the models: its solid, or for the seamed cylinder the sheet
// bodies of the isolation; prints what the shell builder returned.
int WriteModel(v5demo::Handles& handles, const std::string& command) {
  if (command == "seam") {
    const v5demo::Model model = v5demo::SeamedCylinder();
    std::vector<int> faces = v5demo::WriteFaces(handles, model);
    int details = 0;
    const int shell = handles.With<CK7RShell>(v5demo::kShell, [&](CK7RShell& s) {
      const int result = v5demo::WriteShell(s, faces, true);
      K7RShellErrDetails* isolated = nullptr;
      if (s.GetLastErrDetails(isolated) == 0 && isolated != nullptr) details = isolated->count;
      return result;
    });
    std::cout << "shell builder: " << shell << " (" << details << " faces isolated into sheet bodies)\n";
    return shell == -5043 ? 0 : 1;
  }
  const v5demo::Model model = command == "cube" ? v5demo::Cube() : v5demo::HalvesCylinder();
  const v5demo::Written written = v5demo::WriteSolid(handles, model, command == "cube" ? "Cube" : "Cylinder");
  std::cout << "shell " << written.shell << ", solid body " << written.body << " of " << written.faceIds.size()
            << " faces\n";
  return written.body > 0 ? 0 : 1;
}

// A one-line text annotation whose lines the text owns.
void SetOneLine(K7RDrwText& text, const char* line) {
  text.lineCount = 1;
  text.lines = new K7RText[1];
  text.lines[0].text = static_cast<char*>(std::malloc(std::strlen(line) + 1));
  if (text.lines[0].text != nullptr) std::strcpy(text.lines[0].text, line);
  text.viewSet.annotationPosition[0] = 20.0;
  text.viewSet.annotationPosition[1] = 20.0;
}

// A datum element "A" on the cube's second face, and on its third a datum
// target bound to it (60 x 20); each face's running annotation number.
int SetDatumOnFace(CK7RFace& face, std::size_t f) {
  if (f == 1) {
    K7RDrwDatumElement datum;
    datum.datumLabel = static_cast<char*>(std::malloc(2));
    if (datum.datumLabel != nullptr) std::strcpy(datum.datumLabel, "A");
    datum.viewSet.annotationPosition[0] = 120.0;
    datum.viewSet.annotationPosition[1] = 40.0;
    return face.SetAnnotation(&datum);
  }
  K7RDrwDatumTarget target;
  char label[] = "A";
  target.targetType = 1;
  target.semantic.datumId = CCatiaV5Session::GetSessionObject()->GetDatumElementID(label);
  target.semantic.targetForm = 3;
  target.semantic.firstDimension = 60.0;
  target.semantic.secondDimension = 20.0;
  target.datumLabel = static_cast<char*>(std::malloc(3));
  if (target.datumLabel != nullptr) std::strcpy(target.datumLabel, "A1");
  target.viewSet.annotationPosition[0] = 120.0;
  target.viewSet.annotationPosition[1] = 80.0;
  return face.SetAnnotation(&target);
}

// A malloc copy of a text, and a one-line text array owning one, as the
// annotation classes free them.
char* DemoText(const char* text) {
  auto* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

K7RText* DemoLines(const char* text) {
  auto* lines = new K7RText[1];
  lines[0].text = DemoText(text);
  return lines;
}

// A datum element with a leader, and a non-semantic datum target with a
// diameter sign and an upper text "10", each under its label.
void FillDatumElement(K7RDrwDatumElement& datum, const char* label) {
  datum.datumLabel = DemoText(label);
  datum.viewSet.leaderPosition[0] = 100.0;
  datum.viewSet.annotationPosition[0] = 140.0;
  datum.viewSet.annotationPosition[1] = -20.0;
}

void FillDatumTarget(K7RDrwDatumTarget& target, const char* label) {
  target.nonSemantic.upperText = DemoText("10");
  target.nonSemantic.SetSymbolType(K7R_DATUMTARGET_DIAMETER);
  target.datumLabel = DemoText(label);
  target.viewSet.leaderPosition[1] = 100.0;
  target.viewSet.annotationPosition[0] = -40.0;
  target.viewSet.annotationPosition[1] = 140.0;
}

// A datum element "B" and a datum target "B1", both on the part itself.
int WriteDatumsOnPart() {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RDrwDatumElement datum;
  FillDatumElement(datum, "B");
  const int datumStatus = module->SetAnnotation(&datum);
  K7RDrwDatumTarget target;
  FillDatumTarget(target, "B1");
  const int targetStatus = module->SetAnnotation(&target);
  std::cout << "datum element on the part: " << datumStatus << ", datum target: " << targetStatus << "\n";
  return datumStatus == 0 && targetStatus == 0 ? 0 : 1;
}

// A two-row geometrical tolerance with an upper text "2X".
void FillTolerance(K7RDrwGeometricalTolerance& gdt) {
  gdt.toleranceRowCount = 2;
  gdt.toleranceRows = new K7RToleranceDetails[2];
  const char* values[] = {"0.05", "0.1"};
  const int types[] = {6, 9};
  for (int i = 0; i < 2; ++i) {
    K7RToleranceDetails& row = gdt.toleranceRows[i];
    row.toleranceType = types[i];
    row.valueLineCount = 1;
    row.valueLines = DemoLines(values[i]);
    row.referenceLineCounts[0] = 1;
    row.referenceLines[0] = DemoLines(i == 0 ? "A" : "B");
  }
  gdt.upperTextLineCount = 1;
  gdt.upperTextLines = DemoLines("2X");
  gdt.viewSet.leaderPosition[1] = 100.0;
  gdt.viewSet.annotationPosition[0] = -60.0;
  gdt.viewSet.annotationPosition[1] = 120.0;
}

// The tolerance on the cube's fourth face: its running annotation number.
int SetToleranceOnFace(CK7RFace& face) {
  K7RDrwGeometricalTolerance gdt;
  FillTolerance(gdt);
  return face.SetAnnotation(&gdt);
}

// The cube with a text on its first face and on its first edge, then a line
// with a text of its own; each returns its running annotation number.
int WriteCubeWithEntityTexts(v5demo::Handles& handles) {
  int refused = 0;
  v5demo::TopologyHooks hooks;
  hooks.face = [&](CK7RFace& face, std::size_t f) {
    if (f == 1 || f == 2) std::cout << (f == 1 ? "datum element" : "datum target") << " on face " << f + 1 << ": "
                                    << SetDatumOnFace(face, f) << "\n";
    if (f == 3 && SetToleranceOnFace(face) < 1) ++refused;
    if (f != 0) return;
    K7RDrwText text;
    SetOneLine(text, "Face text");
    if (face.SetAnnotation(&text) < 1) ++refused;
  };
  hooks.edgeCurve = [&](CK7REdgeCurve& curve, std::size_t e) {
    if (e != 0) return;
    K7RDrwText text;
    SetOneLine(text, "Edge text");
    if (curve.SetAnnotation(&text) < 1) ++refused;
  };
  const v5demo::Written written = v5demo::WriteSolid(handles, v5demo::Cube(), "Cube", hooks);
  CK7RLine3D line;
  K7RDrwText text;
  SetOneLine(text, "Line text");
  const int id = line.CreateEntity(K7RVector{0.0, 0.0, 150.0}, K7RVector{100.0, 0.0, 150.0}, "Line");
  const int number = id > 0 ? line.SetAnnotation(&text) : -1;
  std::cout << "solid body " << written.body << "; texts on a face, an edge and a line: " << number << "\n";
  return written.body > 0 && refused == 0 && number > 0 ? 0 : 1;
}

// A flag note with two URLs, the first cited twice.
void FillFlagNote(K7RDrwFlagNote& note) {
  note.nameLineCount = 1;
  note.nameLines = DemoLines("See the drawing");
  note.hiddenText = DemoText("v5demo");
  const char* urls[] = {"https://example.com/cube", "https://example.com/cube/tolerances",
                        "https://example.com/cube"};
  note.linkCount = 3;
  for (int i = 0; i < 3; ++i) note.links[i] = DemoText(urls[i]);
  note.viewSet.leaderPosition[0] = 100.0;
  note.viewSet.annotationPosition[0] = 160.0;
  note.viewSet.annotationPosition[1] = 60.0;
}

// The flag note on the part itself.
int WriteFlagNote() {
  K7RDrwFlagNote note;
  FillFlagNote(note);
  const int noteStatus = CCatiaV5Session::GetSessionObject()->SetAnnotation(&note);
  std::cout << "flag note: " << noteStatus << "\n";

  return noteStatus == 0 ? 0 : 1;
}

// A roughness symbol "Ra 1.6" with its lay, contact and type.
void FillRoughness(K7RDrwRoughness& roughness) {
  roughness.surfaceLay = 4;
  roughness.roughnessContact = 2;
  roughness.roughnessType = 3;
  roughness.fieldLineCounts[0] = 1;
  roughness.fieldLines[0] = DemoLines("Ra 1.6");
  roughness.viewSet.leaderPosition[0] = 100.0;
  roughness.viewSet.leaderPosition[1] = 50.0;
}

// A roughness symbol on the part, then a capture showing every annotation
// written so far (the text and the tolerance among them) and the part body
// (body 1) that holds the cube; bodies are taken from V5R16 on.
int WriteRoughnessAndCapture() {
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RDrwRoughness roughness;
  FillRoughness(roughness);
  const int roughnessStatus = module->SetAnnotation(&roughness);
  std::cout << "roughness: " << roughnessStatus << "\n";

  K7RCapture capture;
  capture.name = DemoText("All annotations");
  capture.currentState = 1;
  const int id = module->CreateCapture(&capture);
  int numbers[32];
  for (int i = 0; i < 32; ++i) numbers[i] = i + 1;  // numbers beyond the annotations are skipped
  const int annotations = id > 0 ? module->UpdateCaptureWithAnnotations(id, 32, numbers) : id;
  const int bodies[] = {1};
  const int withBodies = id > 0 ? module->UpdateCaptureWithBodies(id, 1, bodies) : id;
  std::cout << "capture " << id << ": annotations " << annotations << ", bodies " << withBodies << "\n";
  const bool bodiesOk = withBodies == 0 || withBodies == -8113;  // -8113: before V5R16
  return roughnessStatus == 0 && id > 0 && annotations == 0 && bodiesOk ? 0 : 1;
}

// The cube with a framed text annotation on the part, set through the module.
int WriteAnnotatedCube(v5demo::Handles& handles) {
  if (WriteCubeWithEntityTexts(handles) != 0) return 1;
  K7RDrwText text;
  text.lineCount = 2;
  text.lines = new K7RText[2];
  const char* lines[] = {"Cube 100 x 100 x 100", "Annotated by v5demo"};
  for (int i = 0; i < 2; ++i) {
    text.lines[i].text = static_cast<char*>(std::malloc(std::strlen(lines[i]) + 1));
    if (text.lines[i].text != nullptr) std::strcpy(text.lines[i].text, lines[i]);
  }
  text.textProperties.frameType = 1;
  text.viewSet.leaderPosition[0] = 50.0;
  text.viewSet.leaderPosition[1] = 50.0;
  text.viewSet.annotationPosition[0] = 150.0;
  text.viewSet.annotationPosition[1] = 120.0;
  if (WriteFlagNote() != 0) return 1;
  const int status = CCatiaV5Session::GetSessionObject()->SetAnnotation(&text);
  std::cout << "text annotation: " << status << "\n";
  if (status != 0) return 1;
  if (WriteDatumsOnPart() != 0) return 1;
  return WriteRoughnessAndCapture();
}

// A part written by `write`, in the work-part style or through a part handle.
int RunModel(const std::string& path, int release, bool throughHandle,
             const std::function<int(v5demo::Handles&)>& write) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  int built = 1;
  int closed = -1;
  if (throughHandle) {
    K7RPartOpt options;
    std::string file = path;
    options.outputPath = file.data();
    options.release = static_cast<K7RV5Rx>(release);
    CK7RCATPart* part = nullptr;
    const int status = module->CreateV5CATPart(&options, part);
    if (status == 0 && part != nullptr) {
      v5demo::Handles handles(part, 1);
      built = write(handles);
      closed = module->CloseV5CATPart(part);
    } else {
      closed = status < 0 ? status : -1;
    }
  } else {
    K7RBodyProp body;
    body.bodyType = 2;
    const int status = module->InitializeCATPart(&body, static_cast<K7RV5Rx>(release));
    std::string file = path;
    const int id = status == 0 ? module->CreateV5File(file.data(), false) : status;
    if (id > 0) {
      v5demo::Handles handles;
      built = write(handles);
      closed = module->CloseV5File(id);
    } else {
      closed = id;
    }
  }
  CCatiaV5Session::TerminateV5Session();
  if (closed < 0 || built != 0) {
    std::cerr << "v5demo: writing " << path << " failed (close " << catv5::tools::DescribeStatus(closed) << ")\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes)\n";
  return 0;
}

// A product's own annotations of the six kinds, given to `target` (the module
// for the work product, or a product handle): a text, a datum element, a flag
// note, a geometrical tolerance, a roughness and a non-semantic datum target.
// Prints each result; true when each is the expected one: 0 from V5R19 (release
// index 9), -6220 before.
template <typename Target>
bool SetProductAnnotations(Target& target, int release, const char* line, const char* label, const char* through) {
  K7RDrwText text;
  SetOneLine(text, line);
  K7RDrwDatumElement datum;
  FillDatumElement(datum, label);
  K7RDrwFlagNote note;
  FillFlagNote(note);
  K7RDrwGeometricalTolerance gdt;
  FillTolerance(gdt);
  K7RDrwRoughness roughness;
  FillRoughness(roughness);
  K7RDrwDatumTarget datumTarget;
  FillDatumTarget(datumTarget, (std::string(label) + "1").c_str());
  const struct {
    const char* kind;
    int result;
  } results[] = {{"text", target.SetAnnotation(&text)},
                 {"datum element", target.SetAnnotation(&datum)},
                 {"flag note", target.SetAnnotation(&note)},
                 {"geometrical tolerance", target.SetAnnotation(&gdt)},
                 {"roughness", target.SetAnnotation(&roughness)},
                 {"datum target", target.SetAnnotation(&datumTarget)}};
  const int expected = release >= 9 ? 0 : -6220;
  bool ok = true;
  std::cout << "product annotations through " << through << ":";
  for (const auto& r : results) {
    std::cout << (&r == results ? " " : ", ") << r.kind << " " << r.result;
    if (r.result != expected) ok = false;
  }
  std::cout << "\n";
  return ok;
}

// The CGR's path: the output itself when it names a .cgr file, else demo.cgr
// in the output folder.
std::string CgrPath(const std::string& output) {
  std::string lower = output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".cgr") == 0) {
    std::filesystem::path file(output);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return output;
  }
  return (OutputFolder(output) / "demo.cgr").string();
}

// The product's path: the output itself when it names a .CATProduct file,
// else demo.CATProduct in the output folder.
std::string ProductPath(const std::string& output) {
  std::string lower = output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string extension = ".catproduct";
  if (lower.size() > extension.size() && lower.compare(lower.size() - extension.size(), extension.size(), extension) == 0) {
    std::filesystem::path file(output);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return output;
  }
  return (OutputFolder(output) / "demo.CATProduct").string();
}

// A companion product through the product handle: the first cube placed once,
// with a scene targeting it and a section plane through it with one
// interference contour.
int RunSceneProduct(const std::string& path, const std::string& part, int release) {
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  K7RProdOpt options;
  std::string file = path;
  options.outputPath = file.data();
  options.release = static_cast<K7RV5Rx>(release);
  options.sceneSwitch = 1;
  CK7RCATProduct* product = nullptr;
  int status = module->CreateV5CATProduct(&options, product);
  std::string partPath = part;
  if (status == 0) status = product->AddExistingComponent(partPath.data(), nullptr, 0) == 1 ? 0 : -1;
  if (status == 0) {
    K7RScene scene;
    scene.name = static_cast<char*>(std::malloc(sizeof "Exploded"));
    if (scene.name != nullptr) std::strcpy(scene.name, "Exploded");
    scene.dataLength = 4;
    scene.data = static_cast<unsigned char*>(std::calloc(4, 1));
    scene.camera = new K7RSceneCamera;
    scene.camera->focus = 200.0;
    scene.camera->param = 0.6;
    scene.camera->sight[2] = -1.0;
    scene.camera->zenith[1] = 1.0;
    scene.componentCount = 1;
    scene.components = new K7RSceneComp[1];
    scene.components[0].componentId = 1;
    scene.components[0].targetComponent = 1;
    scene.components[0].red = 30;
    scene.components[0].green = 120;
    scene.components[0].blue = 200;
    status = product->CreateScene(&scene);
  }
  if (status == 0) {
    K7RSectionPlane section;
    section.name = static_cast<char*>(std::malloc(sizeof "Middle"));
    if (section.name != nullptr) std::strcpy(section.name, "Middle");
    section.height = section.width = 150.0;
    section.origin[0] = 50.0;
    section.interferenceCount = 1;
    section.interferences = new K7RInterference[1];
    K7RInterference& contour = section.interferences[0];
    contour.componentId = 1;
    contour.segmentCount = 1;
    contour.pointsOnEachSegment = static_cast<int*>(std::malloc(sizeof(int)));
    contour.pointCount = 4;
    contour.points = static_cast<double*>(std::calloc(12, sizeof(double)));
    if (contour.pointsOnEachSegment != nullptr && contour.points != nullptr) {
      contour.pointsOnEachSegment[0] = 4;
      const double square[12] = {50, 0, 0, 50, 100, 0, 50, 100, 100, 50, 0, 100};
      std::memcpy(contour.points, square, sizeof square);
    }
    status = product->CreateSection(&section);
  }
  // The same six kinds of annotation through the product handle.
  if (status == 0 && !SetProductAnnotations(*product, release, "The first cube", "S", "the product handle")) status = -1;
  const int closed = product != nullptr ? module->CloseV5CATProduct(product) : -1;
  CCatiaV5Session::TerminateV5Session();
  if (status != 0 || closed < 0) {
    std::cerr << "v5demo: writing " << path << " failed (" << catv5::tools::DescribeStatus(status) << ", close "
              << catv5::tools::DescribeStatus(closed) << ")\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes, a scene and a section)\n";
  return 0;
}

// Three cube parts in "<product>_parts" beside the product, then the product
// placing them 100 mm apart along x.
int RunProduct(const std::string& path, int release) {
  std::filesystem::path product(path);
  std::filesystem::path folder = product;
  folder.replace_extension();
  folder += "_parts";
  std::filesystem::create_directories(folder);
  std::vector<std::string> parts;
  // The first is the annotated cube of the annotations command.
  for (int i = 1; i <= 3; ++i) {
    parts.push_back((folder / ("Part" + std::to_string(i) + ".CATPart")).string());
    const auto plainCube = [](v5demo::Handles& handles) { return WriteModel(handles, "cube"); };
    const std::function<int(v5demo::Handles&)> write = i == 1 ? std::function<int(v5demo::Handles&)>(WriteAnnotatedCube)
                                                              : std::function<int(v5demo::Handles&)>(plainCube);
    if (RunModel(parts.back(), release, false, write) != 0) return 1;
  }
  // An empty CGR beside the parts: the component that carries added properties.
  const std::string marker = (folder / "Marker.cgr").string();
  {
    CCatiaV5Session::InitializeV5Session();
    CCatV5Module* cgr = CCatiaV5Session::GetSessionObject();
    std::string cgrPath = marker;
    const bool written = cgr->InitializeCATCGR(static_cast<K7RV5Rx>(release), false) == 0 &&
                         cgr->CreateV5File(cgrPath.data(), false) > 0 && cgr->CloseV5File(0) == 1;
    CCatiaV5Session::TerminateV5Session();
    if (!written) {
      std::cerr << "v5demo: writing " << marker << " failed\n";
      return 1;
    }
  }
  CCatiaV5Session::InitializeV5Session();
  CCatV5Module* module = CCatiaV5Session::GetSessionObject();
  const int status = module->InitializeCATProduct(static_cast<K7RV5Rx>(release));
  std::string file = path;
  const int id = status == 0 ? module->CreateV5File(file.data(), false) : status;
  int added = 0;
  for (std::size_t i = 0; i < parts.size() && id > 0 && added >= 0; ++i) {
    K7RTransform placement;
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    placement.m[12] = 100.0 * static_cast<double>(i);  // the translation row
    added = module->AddExistingComponent(parts[i].data(), &placement, 0);
  }
  // Overrides on the components (a colour, a hidden one, a transparency with a
  // line thickness and an instance name) and an attribute on each instance.
  if (id > 0 && added == 3) {
    module->SetComponentColor(1, K7RColor{200, 30, 30});
    module->SetComponentVisibility(2, K7R_HIDE);
    module->SetComponentTransparency(3, 128);
    module->SetComponentLineThickness(3, 2);
    module->SetComponentInstanceName(3, "Cube.Right");
    for (int k = 1; k <= 3; ++k) {
      char attributeName[] = "_HWQ_PDM_Position";
      MerolinExtension::SPECAttributeType attribute{};
      attribute.name = attributeName;
      attribute.value.intValue = k;
      MerolinExtension::AddInstanceSpecAttribute(k, &attribute, nullptr);
    }
    // A steel material on the first cube: the product gets its material container.
    K7RMaterial steel;
    steel.name = static_cast<char*>(std::malloc(sizeof "Steel"));
    if (steel.name != nullptr) std::strcpy(steel.name, "Steel");
    auto* isotropic = new K7RIsotropicMaterial();
    isotropic->youngModulus = 2.1e11;
    isotropic->poissonRatio = 0.3;
    isotropic->density = 7860.0;
    isotropic->shearModulus = 8.0e10;
    isotropic->thermalExpansion = 1.17e-5;
    steel.analysis = isotropic;
    steel.rendering.diffuseRed = 160;
    steel.rendering.diffuseGreen = 165;
    steel.rendering.diffuseBlue = 175;
    module->SetComponentMaterial(1, &steel);
  }
  // Knowledge parameters on the product, and added properties (a bill of
  // material) on the CGR component.
  std::size_t components = parts.size();
  bool annotated = false;
  if (id > 0 && added == 3) {
    auto text = [](const char* value) {
      char* copy = static_cast<char*>(std::malloc(std::strlen(value) + 1));
      if (copy != nullptr) std::strcpy(copy, value);
      return copy;
    };
    std::vector<K7RParameter> parameters(2);
    parameters[0].name = text("Spacing");
    parameters[0].magnitude = 5;  // LENGTH
    parameters[0].value.count = 1;
    parameters[0].value.realValues = static_cast<double*>(std::malloc(sizeof(double)));
    if (parameters[0].value.realValues != nullptr) parameters[0].value.realValues[0] = 100.0;
    parameters[0].currentValue = 1;
    parameters[1].name = text("Cubes");
    parameters[1].value.count = 1;
    parameters[1].value.intValues = static_cast<int*>(std::malloc(sizeof(int)));
    if (parameters[1].value.intValues != nullptr) parameters[1].value.intValues[0] = 3;
    parameters[1].currentValue = 1;
    K7RParameterSet set;
    set.parameters = parameters.data();
    set.count = 2;
    module->SetParameterDetails(set);
    set.parameters = nullptr;
    set.count = 0;

    K7RTransform placement;
    for (int k = 0; k < 4; ++k) placement.m[5 * k] = 1.0;
    placement.m[13] = 100.0;
    std::string markerPath = marker;
    if (module->AddExistingComponent(markerPath.data(), &placement, 0) == 4) {
      ++components;
      K7RFileProperties properties;
      properties.addedProperties = static_cast<AddedPropertyEntry*>(std::calloc(2, sizeof(AddedPropertyEntry)));
      if (properties.addedProperties != nullptr) {
        properties.addedPropertyCount = 2;
        properties.addedProperties[0].name = text("Supplier");
        properties.addedProperties[0].magnitude = 3;  // string
        properties.addedProperties[0].value.textValue = text("ACME");
        properties.addedProperties[1].name = text("Mass");
        properties.addedProperties[1].magnitude = 1;  // real
        properties.addedProperties[1].value.realValue = 1.25;
      }
      module->SetComponentProductProp(4, &properties);
    }

    // A named view of the assembly, looking down the z axis.
    K7RProductNamedView view;
    view.name = text("Top view");
    view.focus = 500.0;
    view.param = 0.5;
    view.type = K7R_PARALLEL;
    view.origin[2] = 500.0;
    view.sight[2] = -1.0;
    view.zenith[1] = 1.0;
    module->CreateNamedView(&view);

    // The assembly's own annotations, taken from V5R19 on.
    annotated = SetProductAnnotations(*module, release, "Assembly of three parts", "P", "the module");
  }
  const int closed = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  if (added < 0 || closed < 0 || !annotated) {
    std::cerr << "v5demo: writing " << path << " failed (component " << catv5::tools::DescribeStatus(added) << ", close "
              << catv5::tools::DescribeStatus(closed)
              << (annotated ? ")\n" : ", an annotation not taken as expected)\n");
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes, " << components << " components)\n";
  std::filesystem::path scenes = product;
  scenes.replace_extension();
  scenes += "_scenes.CATProduct";
  return RunSceneProduct(scenes.string(), parts.front(), release);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "part";
  std::string output;
  int release = 10;
  bool throughHandle = false;
  int triangles = 2000;
  bool flat = false;
  bool cgrAnnotations = false;
  std::size_t next = 0;
  if (next < args.size() && !args[next].empty() && args[next][0] != '-') command = args[next++];
  for (; next < args.size(); ++next) {
    const std::string& arg = args[next];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    if (arg == "--release") {
      const std::string given = next + 1 < args.size() ? args[++next] : std::string();
      release = catv5::tools::ParseRelease(given);
      if (release < 0) {
        std::cerr << "v5demo: unknown release \"" << given
                  << "\": give an index 0 to 18 or a name such as V5R21, R21, V5-6R2015 or 2015\n";
        return 2;
      }
      continue;
    }
    if (arg == "--handles") {
      throughHandle = true;
      continue;
    }
    if (arg == "--triangles" && next + 1 < args.size()) {
      triangles = std::atoi(args[++next].c_str());
      if (triangles < 1) {
        std::cerr << "v5demo: the triangle count must be positive\n";
        return 2;
      }
      continue;
    }
    if (arg == "--flat") {
      flat = true;
      continue;
    }
    if (arg == "--annotations") {
      cgrAnnotations = true;
      continue;
    }
    if (!arg.empty() && arg[0] == '-') {
      std::cerr << "v5demo: unknown option " << arg << "\n";
      PrintUsage(std::cerr);
      return 2;
    }
    output = arg;
  }
  if (command == "session") return RunSession(OutputFolder(output));
  if (command == "part") return RunPart(PartPath(output), release);
  if (command == "product") return RunProduct(ProductPath(output), release);
  if (command == "assembly") {
    return v5demo::RunAssembly(OutputFolder(output), release, [release](const std::string& path) {
      return RunModel(path, release, false, [](v5demo::Handles& handles) { return WriteModel(handles, "cube"); });
    });
  }
  if (command == "cgr") return v5demo::RunCgr(CgrPath(output), release, triangles, flat, cgrAnnotations);
  if (command == "wire") {
    return RunModel(PartPath(output, "wire.CATPart"), release, false,
                    [](v5demo::Handles&) { return v5demo::WriteWireEntities(); });
  }
  if (command == "annotations") {
    return RunModel(PartPath(output, "annotations.CATPart"), release, false, WriteAnnotatedCube);
  }
  if (command == "cube" || command == "cylinder" || command == "seam") {
    return RunModel(PartPath(output, (command + ".CATPart").c_str()), release, throughHandle,
                    [&command](v5demo::Handles& handles) { return WriteModel(handles, command); });
  }
  std::cerr << "v5demo: unknown command " << command << "\n";
  PrintUsage(std::cerr);
  return 2;
}

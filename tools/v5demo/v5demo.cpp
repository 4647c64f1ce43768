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
//   product   write three cube CATParts in a folder beside the product, then a
//             CATProduct placing them, for a target release
//   wire      write a CATPart with one of each wireframe entity, an axis system,
//             a small point cloud and a mesh
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "catv5/catv5.h"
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
         "  wire      write one of each wireframe entity, an axis system, a point\n"
         "            cloud and a mesh, wire.CATPart\n"
         "  product   write three cube parts in <name>_parts beside the product and\n"
         "            a CATProduct placing them, demo.CATProduct or the .CATProduct\n"
         "            path given as output\n"
         "\n"
         "options:\n"
         "  --release N   target release index 0 (V5R10) to 18 (V5R28), default 10\n"
         "  --handles     cube, cylinder, seam: write through a part handle\n"
         "                (CreateV5CATPart ... CloseV5CATPart) instead of the work part\n"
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
    std::cerr << "v5demo: writing " << path << " failed with " << closed << "\n";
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
    std::cerr << "v5demo: writing " << path << " failed (close " << closed << ")\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes)\n";
  return 0;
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

// Three cube parts in "<product>_parts" beside the product, then the product
// placing them 100 mm apart along x.
int RunProduct(const std::string& path, int release) {
  std::filesystem::path product(path);
  std::filesystem::path folder = product;
  folder.replace_extension();
  folder += "_parts";
  std::filesystem::create_directories(folder);
  std::vector<std::string> parts;
  for (int i = 1; i <= 3; ++i) {
    parts.push_back((folder / ("Part" + std::to_string(i) + ".CATPart")).string());
    if (RunModel(parts.back(), release, false,
                 [](v5demo::Handles& handles) { return WriteModel(handles, "cube"); }) != 0) {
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
  const int closed = id > 0 ? module->CloseV5File(id) : id;
  CCatiaV5Session::TerminateV5Session();
  if (added < 0 || closed < 0) {
    std::cerr << "v5demo: writing " << path << " failed (component " << added << ", close " << closed << ")\n";
    return 1;
  }
  std::cout << "wrote " << path << " (V5R" << release + 10 << ", " << std::filesystem::file_size(path)
            << " bytes, " << parts.size() << " components)\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "part";
  std::string output;
  int release = 10;
  bool throughHandle = false;
  std::size_t next = 0;
  if (next < args.size() && !args[next].empty() && args[next][0] != '-') command = args[next++];
  for (; next < args.size(); ++next) {
    const std::string& arg = args[next];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    if (arg == "--release" && next + 1 < args.size()) {
      release = std::atoi(args[++next].c_str());
      if (release < 0 || release > 18) {
        std::cerr << "v5demo: release index must be 0 to 18\n";
        return 2;
      }
      continue;
    }
    if (arg == "--handles") {
      throughHandle = true;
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
  if (command == "wire") {
    return RunModel(PartPath(output, "wire.CATPart"), release, false,
                    [](v5demo::Handles&) { return v5demo::WriteWireEntities(); });
  }
  if (command == "cube" || command == "cylinder" || command == "seam") {
    return RunModel(PartPath(output, (command + ".CATPart").c_str()), release, throughHandle,
                    [&command](v5demo::Handles& handles) { return WriteModel(handles, command); });
  }
  std::cerr << "v5demo: unknown command " << command << "\n";
  PrintUsage(std::cerr);
  return 2;
}

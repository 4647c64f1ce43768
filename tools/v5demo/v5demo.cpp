// v5demo: a small host program of the library.
//
//   v5demo [command] [options] [output]
//
// Commands:
//   part      write a CATPart set up with a part body for a target release (the default)
//   session   start a session with the trace log on, get the module, end the
//             session and print the trace log
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "catv5/catv5.h"

namespace {

void PrintUsage(std::ostream& out) {
  out << "usage: v5demo [command] [options] [output]\n"
         "\n"
         "commands:\n"
         "  part      write an empty CATPart, demo.CATPart (default)\n"
         "  session   start a session with the trace log on, get the module,\n"
         "            end the session and print the trace log\n"
         "\n"
         "options:\n"
         "  --release N   target release index 0 (V5R10) to 18 (V5R28), default 10\n"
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
// demo.CATPart in the output folder.
std::string PartPath(const std::string& output) {
  std::string lower = output;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.size() > 8 && lower.compare(lower.size() - 8, 8, ".catpart") == 0) {
    std::filesystem::path file(output);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return output;
  }
  return (OutputFolder(output) / "demo.CATPart").string();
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "part";
  std::string output;
  int release = 10;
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
    if (!arg.empty() && arg[0] == '-') {
      std::cerr << "v5demo: unknown option " << arg << "\n";
      PrintUsage(std::cerr);
      return 2;
    }
    output = arg;
  }
  if (command == "session") return RunSession(OutputFolder(output));
  if (command == "part") return RunPart(PartPath(output), release);
  std::cerr << "v5demo: unknown command " << command << "\n";
  PrintUsage(std::cerr);
  return 2;
}

// v5demo: a small host program of the library.
//
//   v5demo [command] [options] [output]
//
// Commands:
//   session   start a session with the trace log on, get the module, end the
//             session and print the trace log (the default command)
#include <cstdio>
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
         "  session   start a session with the trace log on, get the module,\n"
         "            end the session and print the trace log (default)\n"
         "\n"
         "options:\n"
         "  --help    show this text\n"
         "\n"
         "output: the folder that receives the files (default: a new temporary folder)\n";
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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string command = "session";
  std::string output;
  std::size_t next = 0;
  if (next < args.size() && !args[next].empty() && args[next][0] != '-') command = args[next++];
  for (; next < args.size(); ++next) {
    const std::string& arg = args[next];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(std::cout);
      return 0;
    }
    if (!arg.empty() && arg[0] == '-') {
      std::cerr << "v5demo: unknown option " << arg << "\n";
      PrintUsage(std::cerr);
      return 2;
    }
    output = arg;
  }
  if (command == "session") return RunSession(OutputFolder(output));
  std::cerr << "v5demo: unknown command " << command << "\n";
  PrintUsage(std::cerr);
  return 2;
}

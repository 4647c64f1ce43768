// v5info --cgr FILE...: the CGR data of .cgr files and of CATParts.
#pragma once

namespace catv5::tools {

// Runs the option over argv[2..]; the exit status (0 every file read, 1 a file
// could not be read, 2 no file given).
int CgrInfoMain(int argc, char** argv);

}  // namespace catv5::tools

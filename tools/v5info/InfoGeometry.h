// v5info --geometry: the geometry records of parts decoded as the loader does.
#pragma once

// Runs `v5info --geometry FILE...` (argv[1] is the option): per file the
// record count by type with the number decoded and whether the type has a
// decoder, then the bodies and the clouds. The exit status is 1 when a file
// cannot be read or a record cannot be decoded, 2 without files.
int InfoGeometryMain(int argc, char** argv);

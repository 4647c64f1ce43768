// Symbol visibility of the exported interface.
#pragma once

#if defined(CATV5_STATIC)
#define CATV5_API
#else
#define CATV5_API __attribute__((visibility("default")))
#endif

#pragma once

// CATV5_ADDRESS_SANITIZER is 1 when the build runs under AddressSanitizer
// (g++ defines __SANITIZE_ADDRESS__, clang answers __has_feature), else 0.
// Code that hands out bytes in place or pools blocks copies or allocates
// one by one there instead, so that overruns and leaks show.
#if defined(__SANITIZE_ADDRESS__)
#define CATV5_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CATV5_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(CATV5_ADDRESS_SANITIZER)
#define CATV5_ADDRESS_SANITIZER 0
#endif

inline constexpr bool kCatv5AddressSanitizer = CATV5_ADDRESS_SANITIZER != 0;

// The result the numerics give for a request they refuse (an order, degree
// or count out of range, a zero denominator, a parameter in no span) or for
// memory they cannot obtain.
#pragma once

inline constexpr int kMathInvalid = static_cast<int>(0x80000001u);

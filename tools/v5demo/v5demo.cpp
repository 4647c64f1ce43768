#include <cstdio>
#include "catv5/catv5.h"
int main() { return 0; }

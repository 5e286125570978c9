// calculate: prints the edge vectors and the unit face normal of a triangle
// whose three vertices are entered on standard input.
#include <iostream>

#include "calculate_core.h"

int main() { return calculate::runCalculate(std::cin, std::cout, std::cerr); }

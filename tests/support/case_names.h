#pragma once
// Names of parameterised cases: a case's `name` with each character that a test name may not
// hold turned into '_'.
#include <cctype>
#include <string>

inline std::string caseName(const char* text) {
  std::string name;
  for (const char* c = text; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

// For INSTANTIATE_TEST_SUITE_P: names each case by its `name` field.
struct ByCaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return caseName(info.param.name);
  }
};

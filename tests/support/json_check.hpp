// The tool's JSON read in a test: a failure of the test when it is not valid.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "support/json.hpp"

namespace gh::test {

inline Json ParseJson(std::string_view text) {
  auto v = JsonReader::Parse(text);
  if (!v) {
    ADD_FAILURE() << "not valid JSON: " << text.substr(0, 300);
    return {};
  }
  return *v;
}

}  // namespace gh::test

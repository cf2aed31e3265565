// Tests of the Base64 encoder against the RFC 4648 vectors.
#include "base64.h"

#include <gtest/gtest.h>

namespace {

struct Vector {
  std::string bytes;
  const char* text;
};

class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodeAsTheStandardSays) {
  EXPECT_EQ(Base64Encode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rfc4648, Base64Vectors,
    ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                      Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="}, Vector{"fooba", "Zm9vYmE="},
                      Vector{"foobar", "Zm9vYmFy"}, Vector{"abc", "YWJj"},
                      // Tails: the last character carries zero bits where no input bit was.
                      Vector{"a", "YQ=="}, Vector{"u:p", "dTpw"}, Vector{"u:", "dTo="},
                      // High bytes and both characters beyond the letters and digits.
                      Vector{"\xFF\xFE\xFD", "//79"}, Vector{"\xFB\xFF", "+/8="},
                      Vector{std::string("\0\0", 2), "AAA="}));

}  // namespace

// Tests of dropping the explicit default port.
#include "url_normalisation.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* url;
  const char* expected;
};

class RemoveDefaultPortCases : public ::testing::TestWithParam<Case> {};

TEST_P(RemoveDefaultPortCases, GivesExpectedUrl) {
  EXPECT_EQ(RemoveDefaultPort(GetParam().url), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, RemoveDefaultPortCases,
    ::testing::Values(Case{"http://h:80/a", "http://h/a"}, Case{"http://h:8080/a", "http://h:8080/a"},
                      Case{"http://h:80", "http://h:80"},
                      Case{"http://h/x?r=http%3A%2F%2Fs%3A80%2Fp", "http://h/x?r=http%3A%2F%2Fs%2Fp"},
                      Case{"http://h/x?r=s%3a80%2fp", "http://h/x?r=s%3a80%2fp"},
                      Case{"http://h:80/a?b=:80/c", "http://h/a?b=/c"},
                      Case{"http://h:80:80/", "http://h:80/"}));

}  // namespace

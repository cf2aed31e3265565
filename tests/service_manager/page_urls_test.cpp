// Tests of the local page addresses.
#include "page_urls.h"

#include <gtest/gtest.h>

namespace {

// The port is compared as text, so "080" is kept although it is the same number as 80. An empty
// port also differs from "80" and leaves a bare colon in the address.
TEST(LocalPageUrl, LeavesOutPortEightyOnly) {
  EXPECT_EQ(LocalPageUrl("80", kStartPagePath), "http://localhost/vellumo");
  EXPECT_EQ(LocalPageUrl("8080", kStartPagePath), "http://localhost:8080/vellumo");
  EXPECT_EQ(LocalPageUrl("080", kStartPagePath), "http://localhost:080/vellumo");
  EXPECT_EQ(LocalPageUrl("", kAdminLoginPath), "http://localhost:/vellumo/html/adminlogin-all.jsp");
  EXPECT_EQ(LocalPageUrl("80", kImportPagePath),
            "http://localhost/vellumo/html/import/createformfromoutqzt.jsp?filename=");
}

// The sizes count the terminating NUL: a buffer of 256 holds 255 characters, and one of 1024 holds
// 1023.
TEST(FitsBuffer, LeavesRoomForTheTerminator) {
  EXPECT_TRUE(FitsBuffer(std::string(255, 'u'), kPageUrlBufferSize));
  EXPECT_FALSE(FitsBuffer(std::string(256, 'u'), kPageUrlBufferSize));
  EXPECT_TRUE(FitsBuffer(std::string(1023, 'u'), kImportUrlBufferSize));
  EXPECT_FALSE(FitsBuffer(std::string(1024, 'u'), kImportUrlBufferSize));
}

}  // namespace

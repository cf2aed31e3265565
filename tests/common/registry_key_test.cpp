// Tests of RegistryKey against the fake registry.
#include "registry_key.h"

#include <gtest/gtest.h>

#include "fake_registry.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\VellumoAppStore";

// A key object on an empty fake registry, new for each test. The registry is declared first
// because key is initialised with it.
class RegistryKeyTest : public ::testing::Test {
 protected:
  FakeRegistry registry;
  RegistryKey key{registry};
};

// A failed open leaves the path empty and the error code in LastResult. The empty path itself
// opens, without create.
TEST_F(RegistryKeyTest, OpenFailsOnMissingKeyAndKeepsPath) {
  EXPECT_FALSE(key.Open(kKey, false));
  EXPECT_EQ(key.LastResult(), kErrorFileNotFound);
  EXPECT_EQ(key.KeyPath(), "");
  EXPECT_FALSE(registry.HasKey(kKey)) << "an open never creates";
  EXPECT_TRUE(key.Open("", false));
}

TEST_F(RegistryKeyTest, OpenWithCreateMakesTheKey) {
  EXPECT_TRUE(key.Open(kKey, true));
  EXPECT_TRUE(registry.HasKey(kKey));
  EXPECT_EQ(key.KeyPath(), kKey);
  // The object remembers the path, not a handle: none may stay open once Open returns.
  EXPECT_EQ(registry.OpenHandles(), 0);
}

TEST_F(RegistryKeyTest, ReadStringTakesStringTypesUpTo254Characters) {
  registry.SetString(kKey, "s", "plain");
  registry.SetString(kKey, "e", "%TEMP%\\x", kRegExpandSz);
  // The data is readable text, so only the type can be the reason for the fallback.
  registry.SetString(kKey, "d", "1", kRegDword);
  registry.SetString(kKey, "fits", std::string(254, 'a'));
  registry.SetString(kKey, "long", std::string(255, 'a'));
  ASSERT_TRUE(key.Open(kKey, false));
  EXPECT_EQ(key.ReadString("s", "fb"), "plain");
  EXPECT_EQ(key.ReadString("e", "fb"), "%TEMP%\\x") << "kept unexpanded";
  EXPECT_EQ(key.ReadString("d", "fb"), "fb");
  EXPECT_EQ(key.ReadString("absent", "fb"), "fb");
  EXPECT_EQ(key.ReadString("fits", "fb"), std::string(254, 'a'));
  // A value that is too long gives the fallback rather than its first 254 characters.
  EXPECT_EQ(key.ReadString("long", "fb"), "fb");
  EXPECT_EQ(key.ValueType("e"), kRegExpandSz);
  EXPECT_EQ(key.ValueType("absent"), 0u);
  EXPECT_EQ(registry.OpenHandles(), 0);
}

// With its terminating zero byte the longest accepted text takes 255 bytes. One character more is
// refused as a whole, leaving no value behind. The key has to be added first, since it is opened
// without create.
TEST_F(RegistryKeyTest, WriteStringStoresRegSzWithTerminatorBelow255Characters) {
  registry.AddKey(kKey);
  ASSERT_TRUE(key.Open(kKey, false));
  EXPECT_TRUE(key.WriteString("v", std::string(254, 'b')));
  EXPECT_FALSE(key.WriteString("w", std::string(255, 'b')));
  ASSERT_NE(registry.Find(kKey, "v"), nullptr);
  EXPECT_EQ(registry.Find(kKey, "v")->type, kRegSz);
  EXPECT_EQ(registry.Find(kKey, "v")->data, std::string(254, 'b') + std::string(1, '\0'));
  EXPECT_EQ(registry.Find(kKey, "w"), nullptr);
}

}  // namespace

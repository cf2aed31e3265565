/*
 * Checks that the auto-start setting lives in one value under kRunKeyPath and that preference
 * commands store their flags in the product key. The functions work through ProductSettings on a
 * fake registry, which the tests also read and fill directly to compare stored data. The Run key
 * has to exist beforehand: the fixture adds it, and a test without the fixture shows that
 * SetAutoStart does not create it.
 */
#include "auto_start.h"

#include <gtest/gtest.h>

#include "fake_registry.h"
#include "preferences.h"

namespace {

const std::string kProductKey = "SOFTWARE\\VellumoAppStore";

class RunValue : public ::testing::Test {
 protected:
  void SetUp() override { registry.AddKey(kRunKeyPath); }
  std::string Data() const {
    const FakeRegistry::Value* value = registry.Find(kRunKeyPath, kRunValueName);
    return value ? value->data : "<none>";
  }
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
};

TEST_F(RunValue, TickingStoresTheProgramAndUntickingLeavesTheValueEmpty) {
  registry.SetString(kProductKey, "Path", "C:\\Vellumo");
  SetAutoStart(settings, true);
  // The stored data includes its terminating zero: 37 characters of path and one more byte.
  EXPECT_EQ(Data(), std::string("C:\\Vellumo\\VellumoAppServiceSetup.exe", 37) + '\0');
  EXPECT_TRUE(IsAutoStartSet(settings));
  SetAutoStart(settings, false);
  EXPECT_EQ(Data(), std::string(1, '\0'));
  EXPECT_FALSE(IsAutoStartSet(settings));
  SetAutoStart(settings, true);
  EXPECT_TRUE(IsAutoStartSet(settings));
}

// Quotes are added for the folder with a space in it; the other two commands stay bare.
TEST_F(RunValue, CommandForEachInstallFolder) {
  struct Case {
    const char* folder;
    const char* command;
  } cases[] = {
      {"C:\\Vellumo", "C:\\Vellumo\\VellumoAppServiceSetup.exe"},
      {"", "\\VellumoAppServiceSetup.exe"},  // Path unset
      {"C:\\Program Files\\Vellumo", "\"C:\\Program Files\\Vellumo\\VellumoAppServiceSetup.exe\""},
  };
  for (const Case& c : cases) EXPECT_EQ(AutoStartCommand(c.folder), c.command) << c.folder;
}

TEST_F(RunValue, AnyDataCountsAsSetAndNothingElseDoes) {
  EXPECT_FALSE(IsAutoStartSet(settings));  // no value
  registry.SetString(kRunKeyPath, kRunValueName, "C:\\Other\\program.exe");
  EXPECT_TRUE(IsAutoStartSet(settings));
  registry.SetString(kRunKeyPath, kRunValueName, "");
  EXPECT_FALSE(IsAutoStartSet(settings));
}

TEST(RunKey, MissingKeyIsNeitherCreatedNorWritten) {
  FakeRegistry registry;
  ProductSettings settings{registry, ServiceManagerConstants()};
  SetAutoStart(settings, true);
  EXPECT_FALSE(registry.HasKey(kRunKeyPath));
  EXPECT_FALSE(IsAutoStartSet(settings));
}

TEST(PreferenceCommands, EachStoresItsFlagInTheProductKey) {
  FakeRegistry registry;
  registry.AddKey(kProductKey);
  ProductSettings settings{registry, ServiceManagerConstants()};
  struct Case {
    int command;
    const char* name;
    const char* value;
  } cases[] = {{32771, "autoflag", "1"}, {32772, "autoflag", "0"}, {32785, "showdlg", "1"}, {32786, "showdlg", "0"}};
  // Two commands share each flag, one storing "1" and the other "0". A number outside these four
  // returns false.
  for (const Case& c : cases) {
    EXPECT_TRUE(ApplyPreferenceCommand(settings, c.command));
    EXPECT_EQ(settings.GetAppSetting(c.name), c.value) << c.command;
  }
  EXPECT_FALSE(ApplyPreferenceCommand(settings, 32773));
}

}  // namespace

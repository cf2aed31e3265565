// Tests of the scheduler's XML definition of the memory task.
#include "scheduled_task_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters outside ASCII become "?" and are not cut to their low byte, which could turn them
// into an unrelated ASCII character and upset the searches below.
std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (const char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

TEST(ScheduledTaskXml, RunsTheQuotedProgramAsLocalSystemOnlyWhenAsked) {
  // The folder name contains all five characters that XML reserves, and a blank. The path's own
  // quotes must come out as &quot;, while the pair put around the command stays literal: it
  // belongs to the command line and keeps the blanks from splitting the program's path.
  const ScheduledTask task{u"Vellumo内存优化", u"D:\\R&D <new>\\Tom's \"x\"\\VellumoAppServiceSetup.exe",
                           u"--trim-working-sets", u"D:\\R&D <new>\\Tom's \"x\"", u"D:P(A;;FA;;;SY)"};
  const std::string xml = Narrow(ScheduledTaskXml(task));
  const char* parts[] = {
      "<Command>\"D:\\R&amp;D &lt;new&gt;\\Tom&apos;s &quot;x&quot;\\VellumoAppServiceSetup.exe\"</Command>",
      "<Arguments>--trim-working-sets</Arguments>",
      "<WorkingDirectory>D:\\R&amp;D &lt;new&gt;\\Tom&apos;s &quot;x&quot;</WorkingDirectory>",
      "<UserId>S-1-5-18</UserId>",
      "<RunLevel>HighestAvailable</RunLevel>",
      "<AllowStartOnDemand>true</AllowStartOnDemand>",
      "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>",
  };
  for (const char* part : parts) EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
  EXPECT_EQ(xml.find("Trigger"), std::string::npos) << "no triggers: it runs only when asked";
  // "SY)" occurs in the task's access list alone, so finding it would mean that the list had
  // leaked into the definition.
  EXPECT_EQ(xml.find("SY)"), std::string::npos) << "the access list travels beside the XML";
}

}  // namespace

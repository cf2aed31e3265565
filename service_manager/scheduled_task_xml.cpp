// The Task Scheduler's XML definition of an on-demand task.
#include "scheduled_task_xml.h"

namespace {

// Builds the definition as one string from fixed text and three fields of the task, each passed
// through Escaped first. Escaped reads its input once and appends to a separate string, so the
// ampersands it writes are not escaped again: R&D becomes R&amp;D.
std::u16string Escaped(const std::u16string& text) {
  std::u16string escaped;
  for (const char16_t c : text) {
    switch (c) {
      case u'&': escaped += u"&amp;"; break;
      case u'<': escaped += u"&lt;"; break;
      case u'>': escaped += u"&gt;"; break;
      case u'"': escaped += u"&quot;"; break;
      case u'\'': escaped += u"&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

}  // namespace

// The task's name and accessControl do not appear in the text.
std::u16string ScheduledTaskXml(const ScheduledTask& task) {
  // The Context of Actions must stay equal to the Principal's id, as that link picks the account
  // the command runs under. The quotes around the program are added outside Escaped, so they reach
  // the scheduler as real quotes.
  return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
         u"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\r\n"
         u"  <Principals>\r\n"
         u"    <Principal id=\"LocalSystem\">\r\n"
         u"      <UserId>S-1-5-18</UserId>\r\n"
         u"      <RunLevel>HighestAvailable</RunLevel>\r\n"
         u"    </Principal>\r\n"
         u"  </Principals>\r\n"
         u"  <Settings>\r\n"
         u"    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>\r\n"
         u"    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>\r\n"
         u"    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>\r\n"
         u"    <AllowStartOnDemand>true</AllowStartOnDemand>\r\n"
         u"    <Enabled>true</Enabled>\r\n"
         u"    <ExecutionTimeLimit>PT10M</ExecutionTimeLimit>\r\n"
         u"  </Settings>\r\n"
         u"  <Actions Context=\"LocalSystem\">\r\n"
         u"    <Exec>\r\n"
         u"      <Command>\"" + Escaped(task.program) + u"\"</Command>\r\n"
         u"      <Arguments>" + Escaped(task.arguments) + u"</Arguments>\r\n"
         u"      <WorkingDirectory>" + Escaped(task.workingFolder) + u"</WorkingDirectory>\r\n"
         u"    </Exec>\r\n"
         u"  </Actions>\r\n"
         u"</Task>\r\n";
}

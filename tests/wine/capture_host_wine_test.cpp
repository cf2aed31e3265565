// VellumoCaptureHost.exe as the browser runs it: framed requests on its
// standard input (a file here; a pipe read by the test would wait for the
// wineserver), its replies read from its standard output's file, with the
// service manager running over the stand-in application server, or without it.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "native_messaging_frames.h"
#include "scoped_handle.h"
#include "service_manager_program.h"
#include "stand_in_control.h"
#include "wine_test_support.h"

namespace {

const char kProduct[] = "维测网页";

class CaptureHostProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    stand_in::InstallOptions options;
    options.productName = kProduct;
    server = std::make_unique<stand_in::StandInInstallation>(options);
    ASSERT_TRUE(server->Ready());
  }
  void TearDown() override {
    manager.reset();
    server.reset();
  }

  void StartManager() {
    manager = std::make_unique<ManagerProcess>("", server->Folder());
    ASSERT_TRUE(manager->Started());
    const std::string title = std::string(kProduct) + "服务管理器";
    HWND window = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindowA(nullptr, title.c_str())) != nullptr; }));
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 10000, &ignored);
  }

  // Runs the host with `requests` on its standard input until it ends (it
  // must end by itself at the end of its input); its replies.
  std::vector<std::string> RunHost(const std::string& requests) {
    ++runs;
    const std::string inputFile = scratch.Write("in" + std::to_string(runs), requests);
    const std::string outputFile = scratch.File("out" + std::to_string(runs));
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    ScopedKernelHandle input(
        CreateFileA(inputFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr));
    ScopedKernelHandle output(CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                          CREATE_ALWAYS, 0, nullptr));
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    // As Chrome starts it: the extension's origin as its argument.
    std::string commandLine = "\"" + WindowsPath(VELLUMO_CAPTURE_HOST_EXE) + "\" chrome-extension://test/";
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
      return {"<not started>"};
    ScopedKernelHandle process(info.hProcess);
    ScopedKernelHandle thread(info.hThread);
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
      TerminateProcess(process.Get(), 1);
      return {"<still running>"};
    }
    output.Reset();
    return FramedReplies(scratch.Read("out" + std::to_string(runs)));
  }

  WineTempFolder scratch;
  SavedUserKey productKey{stand_in::kServiceManagerKey};
  std::unique_ptr<stand_in::StandInInstallation> server;
  std::unique_ptr<ManagerProcess> manager;
  int runs = 0;
};

TEST_F(CaptureHostProgram, ASessionRefreshThenASilentAutosaveStoresTheRecordWithItsTextsIntact) {
  ASSERT_TRUE(server->StartProcess());
  StartManager();
  const std::string requests =
      Frame(R"({"message":"hello"})") +
      Frame(R"({"message":"refresh","sender":1734,"cookies":"a=1; JSESSIONID=standin-session"})") +
      Frame(Utf8(u8R"({"message":"autosave","sender":1734,"mode":"1","url":"http://例子.cn/页?a=1&b=2",)"
                 u8R"("title":"中文标题","content":"<p>第一行</p>\r\n<p>第二行 <b>粗</b></p>\r\n","tab":{"id":1734}})"));
  const std::vector<std::string> replies = RunHost(requests);
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], R"({"ok":true,"server":")" + server->BaseUrl().substr(7) + R"(","version":"1.0.0.0"})");
  EXPECT_EQ(replies[1], R"({"ok":true,"result":1})");
  EXPECT_EQ(replies[2], R"({"ok":true,"result":1})");

  std::vector<stand_in::KeptRecord> records;
  ASSERT_TRUE(WaitFor([&] { return !(records = server->ReadRecords()).empty(); }, 30000));
  ASSERT_EQ(records.size(), 1u);
  const std::string& body = records[0].body;
  EXPECT_NE(body.find("<![CDATA[0\r\n" + Utf8(u8"<p>第一行</p>\r\n<p>第二行 <b>粗</b></p>\r\n") + "]]>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<![CDATA[" + Utf8(u8"中文标题") + "]]>"), std::string::npos) << body;
  EXPECT_NE(body.find("<![CDATA[" + Utf8(u8"http://例子.cn/页?a=1&b=2") + "]]>"), std::string::npos) << body;

  // A character outside GBK needs code page 54936, which Wine lacks: the
  // host then refuses the page rather than saving it with the character lost.
  const std::vector<std::string> emoji = RunHost(Frame(
      Utf8(u8R"({"message":"autosave","sender":1734,"mode":"1","url":"http://p/","title":"t","content":"😀"})")));
  if (IsValidCodePage(54936)) {
    EXPECT_EQ(emoji, std::vector<std::string>{R"({"ok":true,"result":1})"});
  } else {
    EXPECT_EQ(emoji, std::vector<std::string>{ErrorReply(u8"网页中有本系统无法转换为GB18030的字符，没有保存。")});
  }
}

TEST_F(CaptureHostProgram, WithoutTheServiceManagerEveryRequestIsAnsweredThatItDoesNotRun) {
  const std::string notRunning = ErrorReply(u8"服务管理器没有运行，请先启动服务管理器。");
  const std::vector<std::string> replies =
      RunHost(Frame(R"({"message":"clear","sender":5})") + Frame(R"({"message":"bogus"})") +
              Frame(Utf8(u8R"({"message":"autosave","sender":5,"mode":"0","url":"u","title":"t","content":"内容"})")));
  const std::vector<std::string> expected = {notRunning, ErrorReply(u8"未知的请求类型。"), notRunning};
  EXPECT_EQ(replies, expected);
}

}  // namespace

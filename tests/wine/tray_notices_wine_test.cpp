// The main window's tray notices when worker threads show them: the window is
// made hidden in the test process over a scratch installation, notices come
// from two workers and the window thread at once, and the history the
// balloon shows is read on the window thread. The same window follows a
// change of the system's colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "larkspar_dlg.h"
#include "messages.h"
#include "utf8.h"
#include "wine_test_support.h"

namespace {

const char kProductKey[] = "SOFTWARE\\VellumoAppStore";

void SetProductString(const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProductKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
}

void DeleteProductValue(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kProductKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
  RegDeleteValueA(key, name.c_str());
  RegCloseKey(key);
}

// Dispatches every message waiting for this thread's windows.
void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Dispatches messages for about `milliseconds`, however many keep coming.
void PumpMessagesFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  while (GetTickCount() - start < milliseconds) {
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Runs `work` on a new thread and waits for it: a notice from a worker.
template <typename Work>
void OnWorkerThread(Work work) {
  std::thread worker(work);
  worker.join();
}

class TrayNoticesFromThreads : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProductString("Path", install.Path());
    SetProductString("AppServiceName", "VellumoWineTestNoSuchService");
    SetProductString("tip", "1");
    install.Write("webpage.config", "[vellumo]\r\nproductName=维测商店\r\nstype=normal\r\nversion=9.1.3\r\n");
    // Adding the tray icon may fail in a test process; the history does not
    // depend on it.
    dialog = std::make_unique<CLarksparDlg>();
    ASSERT_TRUE(dialog->Create());
    ASSERT_FALSE(IsWindowVisible(dialog->Handle()));
    PumpMessages();
  }
  void TearDown() override {
    dialog.reset();
    PumpMessages();
  }

  WineTempFolder install;
  // The dialog writes "autoflag" when it is made.
  SavedUserKey saved{kProductKey};
  std::unique_ptr<CLarksparDlg> dialog;  // goes before the values are put back
};

// A notice line "A:17" is the 18th notice of source A.
struct NoticeLine {
  std::string source;
  int number;
};

NoticeLine ParseLine(const std::string& line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string::npos) return {line, -1};
  return {line.substr(0, colon), std::atoi(line.c_str() + colon + 1)};
}

TEST_F(TrayNoticesFromThreads, ManyNoticesFromTwoWorkersAndTheWindowKeepTheTwoNewestInOrder) {
  constexpr int kWorkerNotices = 50;
  constexpr int kWindowNotices = 5;
  std::atomic<bool> go{false}, windowDone{false};
  // The second half of each worker's notices comes after the window's last,
  // so the newest two are from the workers.
  auto worker = [&](const std::string& source) {
    while (!go) Sleep(0);
    for (int i = 0; i < kWorkerNotices; ++i) {
      if (i == kWorkerNotices / 2)
        while (!windowDone) Sleep(0);
      dialog->ShowTrayNotice(std::to_string(i), source, "1");
    }
  };
  std::thread first(worker, "A"), second(worker, "B");
  go = true;
  // The window thread drains while the workers still queue.
  for (int i = 0; i < kWindowNotices; ++i) {
    dialog->ShowTrayNotice(std::to_string(i), "W", "1");
    PumpMessages();
    Sleep(1);
  }
  windowDone = true;
  for (int i = 0; i < 20; ++i) {
    PumpMessages();
    Sleep(1);
  }
  first.join();
  second.join();
  PumpMessages();

  // Each source's notices arrive in the order it sent them, so the newest
  // line is the last of its source, and the line before it is either its
  // predecessor or the last notice of another source.
  const std::vector<std::string> lines = Lines(dialog->NoticeText());
  ASSERT_EQ(lines.size(), 2u) << dialog->NoticeText();
  const NoticeLine older = ParseLine(lines[0]);
  const NoticeLine newer = ParseLine(lines[1]);
  ASSERT_TRUE(newer.source == "A" || newer.source == "B") << lines[1];
  ASSERT_TRUE(older.source == "A" || older.source == "B") << lines[0];
  EXPECT_EQ(newer.number, kWorkerNotices - 1) << lines[1];
  EXPECT_EQ(older.number, older.source == newer.source ? kWorkerNotices - 2 : kWorkerNotices - 1) << lines[0];

  // Once the queue is drained, a notice of the window thread is the newest.
  dialog->ShowTrayNotice("end", "W", "1");
  EXPECT_EQ(Lines(dialog->NoticeText()), (std::vector<std::string>{lines[1], "W:end"}));
}

TEST_F(TrayNoticesFromThreads, Utf8NoticeFromAWorkerArrivesConvertedAndNarrowTextAsItIs) {
  OnWorkerThread([&] {
    dialog->ShowTrayNotice(Utf8(u8"保存成功"), "正在处理", "0");
    dialog->ShowTrayNotice("提交失败", "错误", "1");
  });
  PumpMessages();
  EXPECT_EQ(dialog->NoticeText(), "正在处理:保存成功\r\n错误:提交失败\r\n");
}

TEST_F(TrayNoticesFromThreads, TipSwitchedOffOrAbsentAddsNothingFromAnyThread) {
  dialog->ShowTrayNotice("before", "T", "1");
  const std::string before = dialog->NoticeText();
  for (const bool absent : {false, true}) {
    SCOPED_TRACE(absent ? "tip absent" : "tip \"0\"");
    if (absent)
      DeleteProductValue("tip");
    else
      SetProductString("tip", "0");
    OnWorkerThread([&] { dialog->ShowTrayNotice("worker", "T", "1"); });
    dialog->ShowTrayNotice("window", "T", "1");
    PumpMessages();
    EXPECT_EQ(dialog->NoticeText(), before);
  }
}

TEST_F(TrayNoticesFromThreads, NoticeMessagePostedFromOutsideAddsNothing) {
  dialog->ShowTrayNotice("before", "T", "1");
  const std::string before = dialog->NoticeText();
  const HWND window = dialog->Handle();
  PostMessageA(window, WM_SHOW_TRAY_NOTICE, 0xDEAD, 0x12345678);
  OnWorkerThread([&] {
    PostMessageA(window, WM_SHOW_TRAY_NOTICE, 1, 0x12345678);
    PostMessageA(window, WM_SHOW_TRAY_NOTICE, 0, 0);
  });
  PumpMessages();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(dialog->NoticeText(), before);
}

TEST_F(TrayNoticesFromThreads, NoticesAfterTheWindowIsDestroyedAreDropped) {
  dialog->ShowTrayNotice("before", "T", "1");
  // A worker keeps sending while the window goes away under it.
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    for (int i = 0; !stop && i < 100000; ++i) dialog->ShowTrayNotice("racing", "T", "1");
  });
  PumpMessagesFor(50);
  dialog->Destroy();
  stop = true;
  worker.join();
  ASSERT_EQ(dialog->Handle(), nullptr);
  const std::string atDestroy = dialog->NoticeText();

  OnWorkerThread([&] { dialog->ShowTrayNotice("after", "T", "1"); });
  dialog->ShowTrayNotice("after", "T", "1");
  PumpMessages();
  EXPECT_EQ(dialog->NoticeText(), atDestroy);
  for (const std::string& line : Lines(atDestroy)) EXPECT_TRUE(line == "T:before" || line == "T:racing") << line;
}

// The main window's colours: its status picture is laid over the window's
// face, so a new face colour (a switch to high contrast) must reach it.
class MainWindowColours : public TrayNoticesFromThreads {};

COLORREF PixelOf(HWND window, int x, int y) {
  UpdateWindow(window);
  HDC dc = GetDC(window);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return colour;
}

// The system's face colour for a while; the one before is put back.
class FaceColour {
 public:
  explicit FaceColour(COLORREF colour) : previous(GetSysColor(COLOR_3DFACE)) { Set(colour); }
  ~FaceColour() { Set(previous); }
  FaceColour(const FaceColour&) = delete;
  FaceColour& operator=(const FaceColour&) = delete;

 private:
  static void Set(COLORREF colour) {
    const int element = COLOR_3DFACE;
    SetSysColors(1, &element, &colour);
    PumpMessages();
  }
  COLORREF previous;
};

TEST_F(MainWindowColours, StatusPictureTakesANewFaceColourAtOnce) {
  dialog->SetShown(true);
  PumpMessages();
  HWND picture = GetDlgItem(dialog->Handle(), 1010);
  ASSERT_NE(SendMessageA(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
  // The picture's corner is transparent: it shows the face.
  EXPECT_EQ(PixelOf(picture, 0, 0), GetSysColor(COLOR_3DFACE));
  const COLORREF contrast = RGB(0, 96, 160);
  {
    FaceColour changed(contrast);
    EXPECT_EQ(PixelOf(picture, 0, 0), contrast);
  }
  EXPECT_EQ(PixelOf(picture, 0, 0), GetSysColor(COLOR_3DFACE));
}

}  // namespace

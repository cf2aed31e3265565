// The page capture's Win32 pieces in the test process: the shared-memory
// reader against sections made here, and the form window with the real
// web-browser control (Wine has no HTML engine offline: the control exists,
// no document ever loads, and nothing may go wrong for that).
#include <windows.h>
#include <ole2.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dlg_web_page.h"
#include "form_windows.h"
#include "shared_memory_reader.h"

namespace {

// A section as the toolbar makes it, closed when the holder goes.
class Section {
 public:
  // Bytes longer than the section are cut to its size, and shorter ones leave the rest zero, since
  // a section backed by the paging file starts zeroed: 11 bytes in a section of 64 are followed by
  // 53 NULs. A failed creation leaves the handle null, which Made() reports.
  Section(const std::string& name, DWORD size, const std::string& bytes) {
    handle = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
    if (!handle) return;
    void* view = MapViewOfFile(handle, FILE_MAP_WRITE, 0, 0, 0);
    if (!view) return;
    memcpy(view, bytes.data(), bytes.size() < size ? bytes.size() : size);
    // The contents outlive the view because the open handle keeps the section alive; the reader
    // can therefore open it by name until the holder is destroyed.
    UnmapViewOfFile(view);
  }
  ~Section() {
    if (handle) CloseHandle(handle);
  }
  // A copy would close the same handle a second time.
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;
  bool Made() const { return handle != nullptr; }

 private:
  HANDLE handle = nullptr;
};

// The section's size is given apart from its bytes so that a case can leave a zeroed tail or have
// no NUL at all.
struct SectionCase {
  DWORD size;
  std::string bytes;
  std::string expected;
};

TEST(SharedMemoryReader, CopiesUpToTheFirstNulAndNeverPastTheSection) {
  // In the fourth case 11 bytes are written with the NUL at index 6, so 6 characters are expected
  // and "rest" must not appear.
  const std::vector<SectionCase> cases = {
      {100, std::string(100, 'A'), std::string(100, 'A')},      // smaller than a page, no NUL
      {4096, std::string(4096, 'B'), std::string(4096, 'B')},   // a whole page, no NUL
      {9000, std::string(9000, 'C'), std::string(9000, 'C')},   // pages and a bit, no NUL
      {64, std::string("0\r\nu\r\n\0rest", 11), "0\r\nu\r\n"},  // ends at the NUL
      {1, "", ""},
  };
  SharedMemoryReader reader;
  int number = 0;
  for (const SectionCase& c : cases) {
    // The process id and the running number keep each name new. With a name already in use,
    // CreateFileMapping would hand back the existing section with its old size.
    const std::string name = "LarksparMenoShareReaderTest" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++number);
    Section section(name, c.size, c.bytes);
    ASSERT_TRUE(section.Made());
    // Starting with text shows that the reader replaces it, even by an empty string as in the last
    // case.
    std::string text = "old";
    std::uint32_t error = 0;
    EXPECT_TRUE(reader.ReadSection(name, text, error)) << c.size;
    EXPECT_EQ(text, c.expected) << c.size;
    EXPECT_TRUE(reader.SectionExists(name, error));
  }
}

TEST(SharedMemoryReader, AMissingSectionGivesTheSystemError) {
  SharedMemoryReader reader;
  std::string text = "old";
  std::uint32_t error = 0;
  EXPECT_FALSE(reader.ReadSection("LarksparMenoShareNoSuchSection", text, error));
  EXPECT_EQ(text, "old");
  EXPECT_EQ(error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
  // Cleared so that the next check can't pass on the error left by ReadSection.
  error = 0;
  EXPECT_FALSE(reader.SectionExists("LarksparMenoShareNoSuchSection", error));
  EXPECT_EQ(error, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
}

// The windows belong to the test's thread, so their posted messages and timers are handled only
// while it pumps. The queue is emptied at least once, even for 0 milliseconds, and the unsigned
// subtraction stays right when the tick count wraps.
void PumpMessagesFor(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  MSG message;
  do {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(5);
  } while (GetTickCount() - start < milliseconds);
}

std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Makes real form windows and counts the close timer's starts.
class RealFormWindowHost : public FormWindowHost {
 public:
  // Needs `windows` to be set, as each dialog is built with a reference to its owner. If the
  // dialog can't be created, the object is freed here and the caller gets null.
  std::unique_ptr<FormWindow> CreateFormWindow() override {
    auto window = std::make_unique<CDlgWebPage>(*windows, [this](const std::string& message,
                                                                 const std::string& title, const std::string&) {
      notices.push_back(title + ":" + message);
    });
    if (!window->CreateHidden()) return nullptr;
    return window;
  }
  std::string PageAddress(FormPageKind page) override {
    return page == FormPageKind::WebPageEntry
               ? "http://127.0.0.1:9/vellumo/html/form/addRecordWebPage.jsp;jsessionid=x"
               : "http://127.0.0.1:9/vellumo/html/form/addRecordNormal.jsp;jsessionid=x";
  }
  // No timer runs, so closed windows stay until a test calls DestroyClosingWindows() itself.
  void StartCloseTimer() override { ++closeTimerStarts; }

  // Not owned; the fixture sets it once the FormWindows object exists.
  FormWindows* windows = nullptr;
  std::vector<std::string> notices;
  int closeTimerStarts = 0;
};

class FormWindowTest : public ::testing::Test {
 protected:
  // The host and FormWindows refer to each other, so the host gets its pointer in a second step,
  // before any window is asked for. OLE comes first because the browser control needs it.
  void SetUp() override {
    oleReady = SUCCEEDED(OleInitialize(nullptr));
    windows = std::make_unique<FormWindows>(host);
    host.windows = windows.get();
  }
  void TearDown() override {
    // The windows go while OLE is still initialized, since they hold COM controls.
    windows.reset();
    if (oleReady) OleUninitialize();
  }
  // The cast holds because RealFormWindowHost creates nothing but CDlgWebPage.
  static HWND HandleOf(FormWindow* window) { return static_cast<CDlgWebPage*>(window)->Handle(); }

  bool oleReady = false;
  // Declared before `windows` so that it is destroyed after it.
  RealFormWindowHost host;
  std::unique_ptr<FormWindows> windows;
};

TEST_F(FormWindowTest, PreloadedWindowsAreHiddenAndHostTheBrowserControl) {
  windows->PreloadFormWindows();
  ASSERT_NE(windows->WebPageWindow(), nullptr);
  ASSERT_NE(windows->AddRecordWindow(), nullptr);
  PumpMessagesFor(300);

  HWND entry = HandleOf(windows->WebPageWindow());
  HWND addRecord = HandleOf(windows->AddRecordWindow());
  EXPECT_FALSE(IsWindowVisible(entry));
  EXPECT_FALSE(IsWindowVisible(addRecord));
  EXPECT_EQ(WindowText(entry), "网页快照保存");
  EXPECT_EQ(WindowText(addRecord), "添加数据");
  HWND host = GetDlgItem(entry, 1016);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(ClassOf(host), "AtlAxWin");
  EXPECT_NE(GetWindow(host, GW_CHILD), nullptr);  // the control's own window
  // The service manager's icon, at the sizes the system uses.
  for (const auto& [kind, side] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
    // The window keeps ownership of this icon, so it isn't destroyed here.
    const auto icon = reinterpret_cast<HICON>(SendMessageA(entry, WM_GETICON, kind, 0));
    ASSERT_NE(icon, nullptr) << kind;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, GetSystemMetrics(side)) << kind;
    // GetIconInfo makes new bitmaps that the caller has to delete.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
  }

  windows->PreloadFormWindows();  // reloads: the same two windows
  EXPECT_EQ(HandleOf(windows->WebPageWindow()), entry);
  EXPECT_EQ(windows->WindowCount(), 2u);
}

TEST_F(FormWindowTest, ShownWindowIsTopMostAtItsPlaceAndIgnoresEnterButNotEscape) {
  FormWindow* shown = windows->ShowWebPageWindow("http://p/", "标题", "内容");
  ASSERT_NE(shown, nullptr);
  HWND window = HandleOf(shown);
  EXPECT_TRUE(IsWindowVisible(window));
  RECT place{};
  GetWindowRect(window, &place);
  EXPECT_EQ(place.left, 100);
  EXPECT_EQ(place.top, 100);
  EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Showing a window also left a hidden one ready for the next page.
  ASSERT_NE(windows->WebPageWindow(), nullptr);
  EXPECT_FALSE(IsWindowVisible(HandleOf(windows->WebPageWindow())));

  // No document: the polling and the page operations find nothing to do.
  PumpMessagesFor(1200);
  EXPECT_TRUE(IsWindowVisible(window));
  shown->Page().FillOnShow();
  shown->Page().RefillOnNewData();
  shown->RefreshPage();

  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(host.closeTimerStarts, 0);
  // Cancel only hides the window and asks for the close timer; the handle stays valid until
  // DestroyClosingWindows().
  SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(host.closeTimerStarts, 1);
  EXPECT_TRUE(IsWindow(window));
  windows->DestroyClosingWindows();
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(FormWindowTest, TwoWindowsClosedTogetherAreBothDestroyed) {
  HWND first = HandleOf(windows->ShowWebPageWindow("u1", "t1", "c1"));
  HWND second = HandleOf(windows->ShowWebPageWindow("u2", "t2", "c2"));
  // The close box: the dialog turns WM_CLOSE into a posted IDCANCEL.
  SendMessageA(first, WM_CLOSE, 0, 0);
  SendMessageA(second, WM_CLOSE, 0, 0);
  // Without pumping, the posted IDCANCELs would not be handled and neither window would be marked
  // as closing.
  PumpMessagesFor(100);
  EXPECT_EQ(host.closeTimerStarts, 2);
  windows->DestroyClosingWindows();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
  EXPECT_EQ(windows->WindowCount(), 1u);  // the preloaded one
}

TEST_F(FormWindowTest, EveryWindowGoesWithItsOwner) {
  windows->PreloadFormWindows();
  HWND addRecord = HandleOf(windows->OpenAddRecordWindow());
  HWND entry = HandleOf(windows->WebPageWindow());
  // Covers a shown window and a preloaded one, neither closed beforehand. TearDown's own reset
  // then finds null and does nothing.
  windows.reset();
  EXPECT_FALSE(IsWindow(addRecord));
  EXPECT_FALSE(IsWindow(entry));
}

}  // namespace

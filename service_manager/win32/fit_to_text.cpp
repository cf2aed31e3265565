// Measuring a check box's label with the box's own font.
#include "fit_to_text.h"

#include <algorithm>
#include <string>

#include "window_dpi.h"

namespace {

int LabelWidth(HWND box) {
  const int length = GetWindowTextLengthA(box);
  std::string text(static_cast<std::size_t>(std::max(length, 0)) + 1, '\0');
  GetWindowTextA(box, text.data(), length + 1);
  HDC dc = GetDC(box);
  if (!dc) return 0;
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
  RECT extent{};
  // DT_CALCRECT measures the label as the box draws it, '&' prefixes included.
  DrawTextA(dc, text.c_str(), -1, &extent, DT_CALCRECT | DT_SINGLELINE);
  SelectObject(dc, oldFont);
  ReleaseDC(box, dc);
  return extent.right - extent.left;
}

}  // namespace

void FitCheckBoxToText(HWND dialog, int id) {
  HWND box = GetDlgItem(dialog, id);
  if (!box) return;
  // The box's square, the gap after it and a little room at the end.
  // The label is measured in the box's font, made for the dialog's scale;
  // the square and the gap are taken at that same scale.
  const int needed =
      MetricForWindow(SM_CXMENUCHECK, dialog) + 3 * MetricForWindow(SM_CXEDGE, dialog) + LabelWidth(box);
  RECT boxRect;
  GetWindowRect(box, &boxRect);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&boxRect), 2);
  if (boxRect.right - boxRect.left >= needed) return;
  boxRect.right = boxRect.left + needed;
  SetWindowPos(box, nullptr, 0, 0, needed, boxRect.bottom - boxRect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  RECT client;
  GetClientRect(dialog, &client);
  const int growth = boxRect.right + boxRect.left - client.right;
  if (growth <= 0) return;
  RECT window;
  GetWindowRect(dialog, &window);
  const RECT workArea = WorkAreaOf(dialog);
  const int width = std::min<int>(window.right - window.left + growth, workArea.right - workArea.left);
  SetWindowPos(dialog, nullptr, 0, 0, width, window.bottom - window.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

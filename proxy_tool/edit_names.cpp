// Accessible names of the proxy dialog's edits.
#include "edit_names.h"

namespace {

// The dialog's row labels and its column headers without their colons.
constexpr const char* kRowLabels[kProxyEditRows] = {"http", "https", "socks"};
constexpr const char* kColumnHeaders[kProxyEditColumns] = {"地址", "端口", "用户名", "密码"};

}  // namespace

std::string ProxyEditName(int row, int column) {
  if (row < 0 || row >= kProxyEditRows || column < 0 || column >= kProxyEditColumns) return {};
  return std::string(kRowLabels[row]) + " " + kColumnHeaders[column];
}

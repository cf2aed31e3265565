// The about box: texts from webpage.config, the list from service.config.
#include "about_dlg.h"

#include "component_list.h"
#include "resource.h"

CAboutDlg::CAboutDlg()
    : Dialog(IDD_ABOUTBOX),
      settings(registry, ServiceManagerConstants()),
      version(settings.ReadWebpageConfig("version")),
      productName(settings.ReadWebpageConfig("productName")) {}

void CAboutDlg::DoDataExchange(DataExchange& exchange) {
  exchange.Text(IDC_VERSION, version);
  exchange.Text(IDC_PRODUCT_NAME, productName);
}

bool CAboutDlg::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT*) {
  if (message == WM_SHOWWINDOW) OnShowWindow(wParam != 0);
  return false;  // the default processing runs as well
}

void CAboutDlg::OnShowWindow(bool shown) {
  // Filled when the box appears, from a cleared list, so that showing it
  // again never lists a component twice.
  if (!shown) return;
  HWND list = Item(IDC_COMPONENT_LIST);
  SendMessageA(list, LB_RESETCONTENT, 0, 0);
  for (const std::string& component : SplitComponentList(settings.ReadServiceList()))
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(component.c_str()));
  SetCaption(productName);
}

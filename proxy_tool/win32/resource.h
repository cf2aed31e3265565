// Resource ids of QuenloSetup: the interface between its code and its .rc.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_QUENLO_DIALOG 102
#define IDR_MAINFRAME 128

// System-menu command of the about box.
#define IDM_ABOUTBOX 0x0010

#define IDC_HTTP_HOST 1000
#define IDC_HTTP_PORT 1001
#define IDC_HTTP_USER 1002
#define IDC_HTTP_PASSWORD 1003
#define IDC_HTTPS_HOST 1004
#define IDC_HTTPS_PORT 1005
#define IDC_HTTPS_USER 1006
#define IDC_HTTPS_PASSWORD 1007
#define IDC_SOCKS_HOST 1008
#define IDC_SOCKS_PORT 1009
#define IDC_SOCKS_USER 1010
#define IDC_SOCKS_PASSWORD 1011
#define IDC_USE_PROXY 1012
#define IDC_SAVE_AND_TEST 1013
#define IDC_RESET_TO_BROWSER 1017

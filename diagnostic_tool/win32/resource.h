// Resource ids of OrvaneSetup: the interface between its code and its .rc.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ORVANE_DIALOG 102
#define IDR_MAINFRAME 128
#define IDD_DETECT_PAGE 134
#define IDD_LOG_PAGE 135
#define IDB_EXTRACT_BUTTON 136
#define IDB_DETECT_BUTTON 137
// The same bitmaps drawn at twice their size, for scaled displays.
#define IDB_EXTRACT_BUTTON_2X 236
#define IDB_DETECT_BUTTON_2X 237

// System-menu command of the about box.
#define IDM_ABOUTBOX 0x0010

#define IDC_TAB 1003
#define IDC_CHECK_LOG 1004
#define IDC_DETECT 1005
#define IDC_EXTRACT_LOGS 1006
#define IDC_BUSY_PICTURE 1008
#define IDC_BUSY_LABEL 1009
#define IDC_EXTRACT_LABEL 1020
#define IDC_EXTRACT_PROGRESS 1021
#define IDC_EXTRACT_FILE 1022

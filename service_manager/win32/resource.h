// Resource ids of the service manager: the numbers shared by the code and
// service_manager.rc.
#pragma once

// Dialogs
#define IDD_ABOUTBOX 100
#define IDD_LARKSPAR_DIALOG 102
#define IDD_WEB_PAGE 180

// Strings
#define IDS_ABOUTBOX 101

// Icons: the window and tray icon while the service runs / is stopped, and
// the two pictures the tray icon alternates when it blinks after a notice.
#define IDI_RUNNING 142
#define IDI_STOPPED 174
#define IDI_BLINK_NOTICE 181
#define IDI_BLINK_QUIET 182

// Bitmaps: the main window's status picture, the service buttons' images.
#define IDB_STOPPED_PICTURE 177
#define IDB_RUNNING_PICTURE 178
#define IDB_START_BUTTON 179
#define IDB_STOP_BUTTON 180
// The same pictures drawn at twice their size, for scaled displays.
#define IDB_STOPPED_PICTURE_2X 277
#define IDB_RUNNING_PICTURE_2X 278
#define IDB_START_BUTTON_2X 279
#define IDB_STOP_BUTTON_2X 280

// Controls of the main window
#define IDC_START_SERVICE 1008
#define IDC_STOP_SERVICE 1009
#define IDC_STATUS_PICTURE 1010
#define IDC_STATUS_TEXT 1011
#define IDC_AUTO_START 1012
#define IDC_STOP_MARK 1013
#define IDC_START_MARK 1014
#define IDC_MEMORY_OPTIMISATION 1019

// Controls of the form window: the web-browser control's host
#define IDC_BROWSER 1016

// Controls of the about box
#define IDC_VERSION 1021
#define IDC_COMPONENT_LIST 1022
#define IDC_PRODUCT_NAME 1029

// The about item of the system menu (a system command: low four bits clear).
#define IDM_ABOUTBOX 0x0010

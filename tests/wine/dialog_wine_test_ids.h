// Resource ids of the dialog layer's Wine test.
#pragma once

#define IDD_TEST 200
#define IDC_TEST_EDIT 201
#define IDC_TEST_CHECK 202
#define IDC_TEST_APPLY 203
#define IDC_TEST_PICTURE 204
#define IDS_TEST_ABOUT 205
#define IDB_TEST_IMAGE 206
#define IDB_TEST_IMAGE_2X 207

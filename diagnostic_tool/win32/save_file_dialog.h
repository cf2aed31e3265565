// The system's save-file dialog for the log archive.
#pragma once

#include <windows.h>

#include <string>

// GetSaveFileNameA with the filter "备份数据 (*.ykr)", no initial name, no
// default extension and no overwrite question. The chosen path, or empty text
// when the user cancels.
std::string ChooseArchivePath(HWND owner);

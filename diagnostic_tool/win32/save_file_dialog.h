// The system's save-file dialog for the log archive.
#pragma once

#include <windows.h>

#include <string>

// GetSaveFileNameA with the filter "备份数据 (*.ykr)", no initial name, "ykr"
// as the default extension and a question before an existing file is
// replaced (the name it asks about is the name written). The chosen path, or
// empty text when the user cancels.
std::string ChooseArchivePath(HWND owner);

// Putting a saved file in the place of an existing one, whatever the
// platform's replace did on the way: the old file or the new one always
// stands under the file's name or, failing both, is kept under its own.
#pragma once

#include <string>

#include "file_system.h"

// Puts `source` (a file beside `target`, on the disk) in the place of the
// existing `target` through ReplaceKeepingBackup, so that the file keeps its
// rights and attributes; where the file system cannot do that, or `target`
// went meanwhile, `source` is moved there. True when the new file is
// `target`. On false `target` is the old file as it was, and `source` is
// removed; only when `target` is gone and neither the new file nor the old
// one could be put under its name are they left where they are (`source`,
// and the backup name), so that no save ever removes the last copy.
bool ReplaceExistingFile(FileSavePort& files, const std::string& source, const std::string& target);

// The name the old file takes while it is replaced: `source`'s name with
// ".bak" for its ".tmp", in the same folder; as unique as `source` is.
std::string BackupNameFor(const std::string& source);

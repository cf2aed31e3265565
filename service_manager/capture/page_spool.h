// The page spool: captured pages that could not be saved before the program
// or the session ended, kept one file per page in a folder of the user's
// own, and read back at the next start.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "captured_page.h"
#include "file_system.h"

// A page as the spool keeps it.
struct SpooledPage {
  CapturedPage page;      // texts in UTF-8, as the worker saves them
  std::string sessionId;  // the session it came with
  std::string file;       // its spool file; empty until written
};

// Where the spool lies, and what is in it.
class SpoolFolderPort {
 public:
  virtual ~SpoolFolderPort() = default;
  // The spool folder (no trailing separator), made when missing; empty when
  // there is no such folder and none can be made.
  virtual std::string Folder() = 0;
  // The names (no folder) of the files in `folder`, any order.
  virtual std::vector<std::string> FileNames(const std::string& folder) = 0;
};

class PageSpool {
 public:
  // Both must outlive the spool.
  PageSpool(SpoolFolderPort& folder, FileSavePort& files) : folder(folder), files(files) {}

  // Writes each page that has no file yet into a file of its own (whole or
  // not at all: written beside, flushed, then named), numbered after the
  // pages already kept so that they are read back in this order. Pages that
  // already have their file stay as they are. The number of pages now kept.
  std::size_t Keep(const std::vector<SpooledPage>& pages);

  // Every page kept, oldest first, each with its file. A file that does not
  // read as a page is left where it is and not returned.
  std::vector<SpooledPage> ReadAll();

  // Removes a page's file once the page is saved.
  void Forget(const std::string& file);

 private:
  SpoolFolderPort& folder;
  FileSavePort& files;
};

// The file's bytes for a page, and back; false when `bytes` is not a page.
std::string SpoolFileBytes(const SpooledPage& page);
bool ParseSpoolFile(const std::string& bytes, SpooledPage& page);

// The page spool: captured pages that are not yet saved, kept one file per
// page in a folder of the user's own, so that a program or session that
// ends meanwhile loses none of them. Read back one page at a time.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "captured_page.h"
#include "file_system.h"

// A page as the spool keeps it.
struct SpooledPage {
  CapturedPage page;      // texts in UTF-8, as the worker saves them
  std::string sessionId;  // the session it came with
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

  // Writes one page into a file of its own, whole or not at all (written
  // beside, flushed, then named), numbered after the pages already kept so
  // that they are read back in this order. The file's path; empty when it
  // could not be written. Any thread may call it.
  std::string Keep(const CapturedPage& page, const std::string& sessionId);

  // The files of the pages kept, oldest first. Only their paths: each page
  // is read when its turn comes, so a large spool costs the memory of one.
  std::vector<std::string> Files();

  // Reads one kept page; false when the file is gone or does not read as a
  // page (such a file is left where it is).
  bool Read(const std::string& file, SpooledPage& page);

  // Removes a page's file once the page is saved.
  void Forget(const std::string& file);

 private:
  SpoolFolderPort& folder;
  FileSavePort& files;
  std::mutex numbering;
  unsigned long nextNumber = 0;  // above every number this run has used
};

// The file's bytes for a page, and back; false when `bytes` is not a page.
std::string SpoolFileBytes(const CapturedPage& page, const std::string& sessionId);
bool ParseSpoolFile(const std::string& bytes, SpooledPage& page);

// A temporary stdio file that code under test writes its debug lines to,
// removed when closed; Text() reads back all that was written.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class DebugFile {
 public:
  std::FILE* Get() const { return file.get(); }

  std::string Text() const {
    std::rewind(file.get());
    std::string text;
    for (int c; (c = std::fgetc(file.get())) != EOF;) text += static_cast<char>(c);
    return text;
  }

 private:
  struct Closer {
    void operator()(std::FILE* open) const { std::fclose(open); }
  };

  std::unique_ptr<std::FILE, Closer> file{std::tmpfile()};
};

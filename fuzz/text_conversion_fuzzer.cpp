// Fuzz target of the UTF-8 <-> GB18030 conversions: valid GB18030 taken to
// UTF-8 and back is given back unchanged, and so is valid UTF-8 taken to
// GB18030 and back. Anything else converts without harm, and the one-pass
// conversion gives the bytes of the way through UTF-16.
#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "code_pages.h"
#include "fuzz_check.h"
#include "text_conversion.h"

namespace {

// Strictly valid text of the encoding `from` whose every character `to` can
// hold, checked by iconv itself, independently of the conversions under test.
// (The C library's GB18030 table leaves some private-use characters out that
// Windows' code page 54936 holds: those are no round trip here.)
bool IsValid(const std::string& text, const char* from, const char* to = "UTF-32LE") {
  iconv_t handle = iconv_open(to, from);
  if (handle == reinterpret_cast<iconv_t>(-1)) return false;
  std::string output(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* out = output.data();
  std::size_t outLeft = output.size();
  const bool valid = iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) &&
                     inLeft == 0;
  iconv_close(handle);
  return valid;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const CodePage from : {CodePage::Gb18030, CodePage::Utf8})
    for (const CodePage to : {CodePage::Utf8, CodePage::Gb18030})
      FUZZ_CHECK(ConvertCodePage(bytes, from, to) == FromUtf16(ToUtf16(bytes, from), to));

  // The conversions end their result at a zero byte; the input has none.
  std::string input(reinterpret_cast<const char*>(data), size);
  input = input.substr(0, input.find('\0'));

  std::string fromGb = input;
  Gb18030ToUtf8(fromGb);
  FUZZ_CHECK(IsValid(fromGb, "UTF-8"));
  if (IsValid(input, "GB18030", "UTF-8")) {
    std::string back = fromGb;
    Utf8ToGb18030(back);
    FUZZ_CHECK(back == input);
  }

  std::string fromUtf8 = input;
  Utf8ToGb18030(fromUtf8);
  FUZZ_CHECK(IsValid(fromUtf8, "GB18030"));
  if (IsValid(input, "UTF-8", "GB18030")) {
    std::string back = fromUtf8;
    Gb18030ToUtf8(back);
    FUZZ_CHECK(back == input);
  }
  return 0;
}

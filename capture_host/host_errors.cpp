// The user's texts of the host's failures. They travel in UTF-8 JSON, so they
// are u8 literals (narrow literals are compiled to the Chinese code page).
#include "host_errors.h"

namespace {

// Since C++20 a u8 literal consists of char8_t, which std::string does not accept directly; the
// iterator pair converts it byte by byte, leaving the UTF-8 unchanged.
std::string Utf8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The name goes in unescaped, since the JSON writer in ErrorReply escapes the finished text.
std::string Quoted(const std::string& field) { return Utf8(u8"“") + field + Utf8(u8"”"); }

}  // namespace

// `field` and `code` are read only in the cases that print them, so whoever builds such a failure
// must fill them in.
std::string ErrorText(const HostFailure& failure) {
  switch (failure.error) {
    case HostError::None:
      return {};
    case HostError::RequestTooLarge:
      return Utf8(u8"请求超过64 MB，无法处理。");
    case HostError::RequestTruncated:
      return Utf8(u8"请求不完整：长度超出了输入的末尾。");
    case HostError::NotUtf8:
      return Utf8(u8"请求不是有效的UTF-8文本。");
    case HostError::BrokenJson:
      return Utf8(u8"请求不是有效的JSON。");
    case HostError::NotAnObject:
      return Utf8(u8"请求必须是一个JSON对象。");
    case HostError::MissingField:
      return Utf8(u8"请求缺少字段") + Quoted(failure.field) + Utf8(u8"。");
    case HostError::MistypedField:
      return Utf8(u8"请求字段") + Quoted(failure.field) + Utf8(u8"的类型不正确。");
    case HostError::SenderOutOfRange:
      return Utf8(u8"字段“sender”超出了32位有符号整数的范围。");
    case HostError::BadMode:
      return Utf8(u8"字段“mode”只能是\"0\"或\"1\"。");
    case HostError::FieldBreaksBlock:
      return Utf8(u8"字段") + Quoted(failure.field) + Utf8(u8"不能含有回车换行或空字符。");
    case HostError::UnknownMessage:
      return Utf8(u8"未知的请求类型。");
    case HostError::PageTooLarge:
      // Measured on the converted block with its NUL, whereas RequestTooLarge is measured on the
      // raw JSON length.
      return Utf8(u8"网页太大，无法保存（转换后超过64 MB）。");
    case HostError::CharactersLost:
      return Utf8(u8"网页中有本系统无法转换为GB18030的字符，没有保存。");
    case HostError::NotRunning:
      return Utf8(u8"服务管理器没有运行，请先启动服务管理器。");
    case HostError::Busy:
      return Utf8(u8"这个标签页的上一个请求还在处理中，请稍后再试。");
    case HostError::TimedOut:
      return Utf8(u8"服务管理器没有及时响应，请稍后再试。");
    case HostError::Refused:
      return Utf8(u8"系统拒绝把网页交给服务管理器：服务管理器可能以管理员身份运行，请以普通方式重新启动它。");
    case HostError::SectionFailed:
      // The code is printed in decimal: 5 gives “（错误码5）”.
      return Utf8(u8"无法创建共享内存（错误码") + std::to_string(failure.code) + Utf8(u8"）。");
    case HostError::SendFailed:
      return Utf8(u8"无法把消息发送给服务管理器（错误码") + std::to_string(failure.code) + Utf8(u8"）。");
    case HostError::Internal:
      // Covers exceptions caught in Answer and a hello reply over kMaxReplyBytes.
      return Utf8(u8"处理请求时内存不足或出错。");
  }
  // Every enumerator returns above, so only a value outside the enum gets here.
  return Utf8(u8"未知错误。");
}

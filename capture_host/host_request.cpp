// Request parsing with the JSON library's event reader, in place and without
// recursion: no document tree is built and no string is copied, and no
// nesting, however deep, can exhaust the stack.
#include "host_request.h"

#include <rapidjson/reader.h>

#include <array>
#include <cstring>
#include <limits>
#include <optional>

#include "utf8_text.h"

namespace {

enum class Field { Message, Sender, Mode, Url, Title, Content, Cookies, Count };

constexpr std::array<std::string_view, static_cast<std::size_t>(Field::Count)> kFieldNames = {
    "message", "sender", "mode", "url", "title", "content", "cookies"};

constexpr std::int64_t kMinSender = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxSender = std::numeric_limits<std::int32_t>::max();

// What one known field of the object held.
struct FieldValue {
  enum class Kind { Absent, Text, Integer, OutOfRange, Other } kind = Kind::Absent;
  std::string_view text;
  std::int32_t integer = 0;
};

// Collects the top-level object's known fields; deeper values and unknown
// fields only pass by. A repeated field keeps its last value.
class RequestFields : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RequestFields> {
 public:
  bool Null() { return Value(FieldValue::Kind::Other); }
  bool Bool(bool) { return Value(FieldValue::Kind::Other); }
  bool Int(int value) { return Integer(value >= kMinSender && value <= kMaxSender, value); }
  bool Uint(unsigned value) { return Integer(value <= kMaxSender, value); }
  bool Int64(std::int64_t value) { return Integer(value >= kMinSender && value <= kMaxSender, value); }
  bool Uint64(std::uint64_t value) {
    const bool fits = value <= static_cast<std::uint64_t>(kMaxSender);
    return Integer(fits, fits ? static_cast<std::int64_t>(value) : 0);
  }
  bool Double(double) { return Value(FieldValue::Kind::Other); }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    if (FieldValue* field = Current()) {
      field->kind = FieldValue::Kind::Text;
      field->text = std::string_view(text, length);
    } else if (depth == 0) {
      notAnObject = true;
    }
    return true;
  }
  bool StartObject() { return Open(false); }
  bool StartArray() { return Open(true); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool EndArray(rapidjson::SizeType) { return Close(); }
  bool Key(const char* name, rapidjson::SizeType length, bool) {
    current.reset();
    if (depth != 1) return true;
    for (std::size_t i = 0; i < kFieldNames.size(); ++i)
      if (std::string_view(name, length) == kFieldNames[i]) current = i;
    return true;
  }

  bool NotAnObject() const { return notAnObject || !topIsObject; }
  // Set when the JSON text held a "\u" escape: only then may a decoded text
  // be no UTF-8 (the other escapes stand for ASCII characters).
  bool mayDecodeToNonUtf8 = true;
  FieldValue& operator[](Field field) { return fields[static_cast<std::size_t>(field)]; }

 private:
  FieldValue* Current() { return depth == 1 && current ? &fields[*current] : nullptr; }

  bool Value(FieldValue::Kind kind) {
    if (FieldValue* field = Current()) field->kind = kind;
    else if (depth == 0) notAnObject = true;
    return true;
  }
  // `value` counts only when it `fits` in 32 bits.
  bool Integer(bool fits, std::int64_t value) {
    FieldValue* field = Current();
    if (!field) return Value(FieldValue::Kind::Other);
    field->kind = fits ? FieldValue::Kind::Integer : FieldValue::Kind::OutOfRange;
    field->integer = fits ? static_cast<std::int32_t>(value) : 0;
    return true;
  }
  bool Open(bool array) {
    if (depth == 0) topIsObject = !array;
    else Value(FieldValue::Kind::Other);
    ++depth;
    return true;
  }
  bool Close() {
    --depth;
    return true;
  }

  std::array<FieldValue, static_cast<std::size_t>(Field::Count)> fields;
  std::optional<std::size_t> current;
  int depth = 0;
  bool topIsObject = false;
  bool notAnObject = false;
};

std::optional<RequestMessage> MessageNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, RequestMessage> kMessages[] = {
      {"hello", RequestMessage::Hello},     {"autosave", RequestMessage::Autosave},
      {"open", RequestMessage::Open},       {"add", RequestMessage::Add},
      {"refresh", RequestMessage::Refresh}, {"clear", RequestMessage::Clear}};
  for (const auto& [known, message] : kMessages)
    if (name == known) return message;
  return std::nullopt;
}

HostFailure Failure(HostError error, Field field = Field::Count) {
  HostFailure failure{error, {}, 0};
  if (field != Field::Count) failure.field = std::string(kFieldNames[static_cast<std::size_t>(field)]);
  return failure;
}

// Takes a text field that the message needs into `target`. The reader
// decodes an escaped lone low surrogate ("\udc00") into bytes that are no
// UTF-8, so a decoded text is checked again where that can happen.
HostFailure TakeText(RequestFields& fields, Field field, std::string_view& target) {
  const FieldValue& value = fields[field];
  if (value.kind == FieldValue::Kind::Absent) return Failure(HostError::MissingField, field);
  if (value.kind != FieldValue::Kind::Text) return Failure(HostError::MistypedField, field);
  if (fields.mayDecodeToNonUtf8 && !IsValidUtf8(value.text)) return Failure(HostError::NotUtf8);
  target = value.text;
  return {};
}

HostFailure TakeSender(RequestFields& fields, std::int32_t& sender) {
  const FieldValue& value = fields[Field::Sender];
  if (value.kind == FieldValue::Kind::Absent) return Failure(HostError::MissingField, Field::Sender);
  if (value.kind == FieldValue::Kind::OutOfRange) return Failure(HostError::SenderOutOfRange);
  if (value.kind != FieldValue::Kind::Integer) return Failure(HostError::MistypedField, Field::Sender);
  sender = value.integer;
  return {};
}

// URL, title and cookies are single lines of the block: a CR LF would move
// the fields after it and a NUL would end the block there.
HostFailure TakeLine(RequestFields& fields, Field field, std::string_view& target) {
  if (HostFailure failure = TakeText(fields, field, target)) return failure;
  if (target.find("\r\n") != std::string_view::npos || target.find('\0') != std::string_view::npos)
    return Failure(HostError::FieldBreaksBlock, field);
  return {};
}

HostFailure TakeMode(RequestFields& fields, std::string_view& mode) {
  if (HostFailure failure = TakeText(fields, Field::Mode, mode)) return failure;
  if (mode != "0" && mode != "1") return Failure(HostError::BadMode);
  return {};
}

// The fields of `request.message`, in the order of its block.
HostFailure TakeFields(RequestFields& fields, HostRequest& request) {
  const RequestMessage message = request.message;
  if (message == RequestMessage::Hello) return {};
  if (HostFailure failure = TakeSender(fields, request.sender)) return failure;
  if (message == RequestMessage::Autosave || message == RequestMessage::Open) {
    if (HostFailure failure = TakeMode(fields, request.mode)) return failure;
    if (HostFailure failure = TakeLine(fields, Field::Url, request.url)) return failure;
    if (HostFailure failure = TakeLine(fields, Field::Title, request.title)) return failure;
  }
  if (message == RequestMessage::Autosave) return TakeText(fields, Field::Content, request.content);
  if (message == RequestMessage::Clear) return {};
  return TakeLine(fields, Field::Cookies, request.cookies);  // open, add, refresh
}

}  // namespace

HostFailure ParseHostRequest(std::string& json, HostRequest& request) {
  if (!IsValidUtf8(json)) return Failure(HostError::NotUtf8);
  // The reader stops at the first NUL byte (std::string keeps one after its
  // last byte); a raw NUL is no JSON anywhere, so nothing after it may be
  // taken for the end of the text.
  if (json.find('\0') != std::string::npos) return Failure(HostError::BrokenJson);
  RequestFields fields;
  // Looked for before the text is decoded over itself. An escaped backslash
  // before a "u" counts too, which only costs the check.
  fields.mayDecodeToNonUtf8 = json.find("\\u") != std::string::npos;
  rapidjson::Reader reader;
  rapidjson::InsituStringStream stream(json.data());
  if (reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag>(stream, fields).IsError())
    return Failure(HostError::BrokenJson);
  if (fields.NotAnObject()) return Failure(HostError::NotAnObject);

  std::string_view name;
  if (HostFailure failure = TakeText(fields, Field::Message, name)) return failure;
  const std::optional<RequestMessage> message = MessageNamed(name);
  if (!message) return Failure(HostError::UnknownMessage);
  request = HostRequest{};
  request.message = *message;
  return TakeFields(fields, request);
}

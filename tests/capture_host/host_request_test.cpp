/*
 * Hands JSON texts to ParseHostRequest and compares the filled request, or the failure it reports,
 * with what is expected. Accepted messages go through Parse, which leaves the JSON in storage
 * owned by the test so that the request can be read afterwards. Refused ones go through Check,
 * which drops the request and keeps only the failure, put into words by Describe. The table of
 * refusals therefore compares plain strings such as "missing sender", an error followed by the
 * field it concerns.
 */
#include "host_request.h"

#include <gtest/gtest.h>

#include <string>

#include "utf8.h"

namespace {

// The numeric value of the error picks the name, so kNames must stand in the order of the error
// enumeration. A value past the twelve names gives "error 12" and so on instead of reading beyond
// the array. The field is added only when the failure carries one: "mistyped" with "mode" becomes
// "mistyped mode", while "broken JSON" stands alone.
std::string Describe(const HostFailure& failure) {
  static const char* const kNames[] = {
      "none", "request too large", "request truncated", "not UTF-8", "broken JSON", "not an object",
      "missing", "mistyped", "sender out of range", "bad mode", "breaks block", "unknown message"};
  const auto index = static_cast<std::size_t>(failure.error);
  std::string text = index < std::size(kNames) ? kNames[index] : "error " + std::to_string(index);
  return failure.field.empty() ? text : text + " " + failure.field;
}

// The JSON is a by-value parameter, so it outlives both the parse and the making of the text. Only
// the finished string leaves the function, never the request that refers to the JSON.
std::string Check(std::string json) {
  HostRequest request;
  return Describe(ParseHostRequest(json, request));
}

// Parses `json`, kept by the test since the request's texts point into it.
HostFailure Parse(std::string& storage, std::string json, HostRequest& request) {
  // Replacing the storage ends the life of the text an earlier request refers to. A test that
  // reuses one storage must check a request before it parses the next.
  storage = std::move(json);
  return ParseHostRequest(storage, request);
}

TEST(ParseHostRequest, EachMessageTakesItsOwnFieldsAndIgnoresOthers) {
  HostRequest request;
  std::string json;
  ASSERT_FALSE(Parse(json,
      Utf8(u8R"({"message":"autosave","sender":-7,"mode":"1","url":"http://a/页?x=1","title":"标题 😀",)"
           u8R"("content":"第一行\r\n第二行\u0000","cookies":"unused","extra":{"message":"open"}})"),
      request));
  EXPECT_EQ(request.message, RequestMessage::Autosave);
  // A negative sender is accepted; the limits of the range are tried by the messages further down.
  EXPECT_EQ(request.sender, -7);
  EXPECT_EQ(request.mode, "1");
  EXPECT_EQ(request.url, Utf8(u8"http://a/页?x=1"));
  EXPECT_EQ(request.title, Utf8(u8"标题 😀"));
  EXPECT_EQ(request.content, Utf8(u8"第一行\r\n第二行") + std::string(1, '\0'));
  // The JSON does hold cookies, but an autosave does not take them, so the field stays empty
  // instead of carrying "unused".
  EXPECT_EQ(request.cookies, "");

  // Here the message comes last, so its fields are met before it is known which of them it takes.
  // The sender is the largest 32-bit signed value.
  ASSERT_FALSE(Parse(json,
      R"({"mode":"0","url":"u","title":"t","cookies":"a=1; JSESSIONID=x","sender":2147483647,"message":"open"})",
      request));
  EXPECT_EQ(request.message, RequestMessage::Open);
  EXPECT_EQ(request.sender, 2147483647);
  EXPECT_EQ(request.cookies, "a=1; JSESSIONID=x");
  // The autosave parsed before into this same request had filled the content. An empty one shows
  // that nothing is carried over from one parse to the next.
  EXPECT_EQ(request.content, "");

  // These two take only the sender and the cookies. The url is a number here, which would be
  // mistyped for a message that takes it, yet it must not make the parse fail. The sender is the
  // lowest 32-bit signed value.
  for (const auto& [name, message] : {std::pair{"add", RequestMessage::Add}, {"refresh", RequestMessage::Refresh}}) {
    ASSERT_FALSE(Parse(json, std::string(R"({"message":")") + name +
                                      R"(","sender":-2147483648,"cookies":"JSESSIONID=1","url":7})",
                                  request));
    EXPECT_EQ(request.message, message);
    EXPECT_EQ(request.sender, -2147483648);
    EXPECT_EQ(request.cookies, "JSESSIONID=1");
  }

  ASSERT_FALSE(Parse(json, R"({"message":"clear","sender":0})", request));
  EXPECT_EQ(request.message, RequestMessage::Clear);
  ASSERT_FALSE(Parse(json, R"( {"message":"hello","sender":"ignored"} )", request));
  // A hello takes no sender, so text in that place is no failure. The blanks around the object are
  // allowed too.
  EXPECT_EQ(request.message, RequestMessage::Hello);

  // A repeated field counts with its last value, as in a parsed document.
  ASSERT_FALSE(Parse(json, R"({"message":"clear","sender":1,"sender":2})", request));
  EXPECT_EQ(request.sender, 2);
}

TEST(ParseHostRequest, RefusesWhatIsNotAWellFormedRequestAndNamesTheField) {
  // Senders are judged by how they are written as well as by value: 1.0 and 1e3 are whole numbers
  // but count as mistyped. 2147483648 is one above the 32-bit range and is reported as out of
  // range, whereas 18446744073709551616, which is 2 to the power 64, fits no 64-bit integer and is
  // reported as mistyped.
  const struct {
    // A std::string, not a char pointer, so that a row can hold a zero byte. With a pointer the
    // row ending in "garbage" would stop at that byte and look like a well-formed hello.
    // Ill-formed bytes are joined on as ordinary literals because a raw string does not read \x
    // escapes.
    std::string json;
    const char* failure;
  } kCases[] = {
      // Text and JSON.
      {"", "broken JSON"},
      {"{", "broken JSON"},
      {R"({"message":"hello"} x)", "broken JSON"},
      {R"({"message":"hello",})", "broken JSON"},
      {R"({"message":"hel)" "\xE9" R"(lo"})", "not UTF-8"},
      {R"({"message":"hello","x":")" "\xED\xA0\x80" R"("})", "not UTF-8"},
      {R"({"message":"hello","x":")" "\xC0\xAF" R"("})", "not UTF-8"},
      {R"({"message":"hello","x":"\ud800"})", "broken JSON"},
      {R"({"message":"clear","sender":1,"x":"\udc00"})", "none"},
      {R"({"message":"add","sender":1,"cookies":"a\udc00"})", "not UTF-8"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u","title":"t","content":"a\r\n\"\udc00"})",
       "not UTF-8"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u","title":"\udc00","content":"c"})", "not UTF-8"},
      {R"({"message":"add","sender":1,"cookies":"a\\udc00 \u00e9\ud83d\ude00"})", "none"},
      {std::string(R"({"message":"hello"})") + '\0' + "garbage", "broken JSON"},
      {std::string(200000, '[') + std::string(200000, ']'), "not an object"},
      {R"({"message":"hello","x":)" + std::string(200000, '[') + std::string(200000, ']') + "}", "none"},
      {R"(["message","hello"])", "not an object"},
      {R"("hello")", "not an object"},
      {"42", "not an object"},
      // The message.
      {"{}", "missing message"},
      {R"({"sender":1,"nested":{"message":"hello"}})", "missing message"},
      {R"({"message":1})", "mistyped message"},
      {R"({"message":null})", "mistyped message"},
      {R"({"message":"Hello"})", "unknown message"},
      {R"({"message":"save","sender":1})", "unknown message"},
      // The sender.
      {R"({"message":"clear"})", "missing sender"},
      {R"({"message":"clear","sender":"1"})", "mistyped sender"},
      {R"({"message":"clear","sender":1.0})", "mistyped sender"},
      {R"({"message":"clear","sender":1e3})", "mistyped sender"},
      {R"({"message":"clear","sender":[1]})", "mistyped sender"},
      {R"({"message":"clear","sender":true})", "mistyped sender"},
      {R"({"message":"clear","sender":2147483648})", "sender out of range"},
      {R"({"message":"clear","sender":-2147483649})", "sender out of range"},
      {R"({"message":"clear","sender":18446744073709551616})", "mistyped sender"},
      // Page fields.
      {R"({"message":"autosave","sender":1,"url":"u","title":"t","content":"c"})", "missing mode"},
      {R"({"message":"autosave","sender":1,"mode":0,"url":"u","title":"t","content":"c"})", "mistyped mode"},
      {R"({"message":"autosave","sender":1,"mode":"2","url":"u","title":"t","content":"c"})", "bad mode"},
      {R"({"message":"autosave","sender":1,"mode":" 0","url":"u","title":"t","content":"c"})", "bad mode"},
      {R"({"message":"autosave","sender":1,"mode":"","url":"u","title":"t","content":"c"})", "bad mode"},
      {R"({"message":"autosave","sender":1,"mode":"0","title":"t","content":"c"})", "missing url"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u","title":"t"})", "missing content"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u","title":"t","content":{}})", "mistyped content"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u\r\nx","title":"t","content":"c"})",
       "breaks block url"},
      {R"({"message":"autosave","sender":1,"mode":"0","url":"u","title":"a\u0000b","content":"c"})",
       "breaks block title"},
      {R"({"message":"open","sender":1,"mode":"0","url":"u","title":"t"})", "missing cookies"},
      {R"({"message":"open","sender":1,"mode":"0","url":"u","title":"t","cookies":"a=1\r\n"})",
       "breaks block cookies"},
      {R"({"message":"refresh","sender":1,"cookies":null})", "mistyped cookies"},
      {R"({"message":"add","sender":1})", "missing cookies"},
  };
  // Line breaks are judged by field: CR LF in the url or the cookies is refused, as is a zero byte
  // in the title, while the autosave of the first test carries both in its content.
  for (const auto& test : kCases) EXPECT_EQ(Check(test.json), test.failure) << test.json;

  // A lone CR or LF moves no field: only the pair separates them.
  EXPECT_EQ(Check(R"({"message":"open","sender":1,"mode":"0","url":"u\r","title":"\nt","cookies":"c"})"), "none");
}

}  // namespace

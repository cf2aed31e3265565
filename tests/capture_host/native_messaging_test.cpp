/*
 * Runs ReadFrame and WriteFrame against streams held in memory, where a frame is a four-byte
 * length in the machine's byte order followed by that many bytes of JSON. Header and Frame build
 * the input, and ChunkedInput or FillerInput hands it out in pieces. ReadAll calls ReadFrame until
 * the input ends or is cut, and Describe joins the results into one string, so that a case can
 * compare the whole sequence at once. On the writing side StringOutput collects the bytes or
 * refuses them.
 */
#include "native_messaging.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copying the bytes of the integer gives the machine's own order. The length need not match what
// follows it, which is how the cut and oversized inputs are made.
std::string Header(std::uint32_t length) {
  std::string header(4, '\0');
  std::memcpy(header.data(), &length, 4);
  return header;
}

std::string Frame(const std::string& json) { return Header(static_cast<std::uint32_t>(json.size())) + json; }

// Input from memory that hands out at most `step` bytes a read, as a pipe may.
class ChunkedInput : public ByteInput {
 public:
  ChunkedInput(std::string bytes, std::size_t step) : bytes(std::move(bytes)), step(step) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // The smallest of the room, the step and the rest decides: with room for 4, a step of 3 and 7
    // bytes left, 3 are given. Since `at` never passes the size, the subtraction cannot wrap, and
    // once everything is handed out the count is 0, which stands for the end of input. A step of 0
    // would look like that end from the start.
    const std::size_t count = std::min({size, step, bytes.size() - at});
    std::memcpy(buffer, bytes.data() + at, count);
    at += count;
    return count;
  }
  std::size_t Left() const { return bytes.size() - at; }

 private:
  std::string bytes;
  std::size_t step;
  std::size_t at = 0;
};

// `filler` bytes of 'x' (made as they are read, not held), then `tail`.
class FillerInput : public ByteInput {
 public:
  FillerInput(std::string head, std::size_t filler, std::string tail)
      : head(std::move(head)), filler(filler), tail(std::move(tail)) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    // A read never runs from one part into the next, so the one that uses up the head may return
    // fewer bytes than asked for. The filler starts with the following call.
    if (!head.empty()) return Take(head, buffer, size);
    if (filler > 0) {
      const std::size_t count = std::min(size, filler);
      std::memset(buffer, 'x', count);
      filler -= count;
      return count;
    }
    return Take(tail, buffer, size);
  }

 private:
  static std::size_t Take(std::string& from, char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, from.size());
    std::memcpy(buffer, from.data(), count);
    // Removing what was handed out is what lets Read see by an empty head that it can move on.
    from.erase(0, count);
    return count;
  }
  std::string head;
  std::size_t filler;
  std::string tail;
};

class StringOutput : public ByteOutput {
 public:
  // When set, Write refuses and keeps nothing, as an output that can no longer be written to.
  bool fail = false;
  std::string bytes;
  bool Write(const char* data, std::size_t size) override {
    if (fail) return false;
    bytes.append(data, size);
    return true;
  }
};

struct Read {
  FrameStatus status;
  std::string request;
};

std::vector<Read> ReadAll(ByteInput& input) {
  std::vector<Read> reads;
  // The bound keeps a reader that never reports an end from hanging the test; the longest case
  // needs only four reads.
  for (int guard = 0; guard < 10; ++guard) {
    std::string request;
    const FrameStatus status = ReadFrame(input, request);
    // The text counts only for a complete request. For other outcomes it is dropped, so that no
    // test depends on what ReadFrame leaves in it.
    reads.push_back({status, status == FrameStatus::Request ? request : ""});
    // A request that is too large does not stop the loop, because the stream must still be usable
    // at the next frame.
    if (status == FrameStatus::EndOfInput || status == FrameStatus::Truncated) break;
  }
  return reads;
}

std::string Describe(const std::vector<Read>& reads) {
  std::string text;
  for (const Read& read : reads) {
    // The status is the index, so the names must keep the order of FrameStatus.
    static const char* const kNames[] = {"request", "end", "too large", "truncated"};
    text += std::string(kNames[static_cast<int>(read.status)]) +
            (read.status == FrameStatus::Request ? "(" + read.request + ")" : "") + "; ";
  }
  return text;
}

TEST(ReadFrame, ReadsEachRequestWholeWhateverTheInputHandsOutAtATimeAndStopsWhereItEnds) {
  // The middle frame has length zero. It must come out as an empty request and not be taken for
  // the end of the input.
  const std::string twoRequests = Frame("{\"a\":1}") + Frame("") + Frame("{}");
  const struct {
    const char* name;
    std::string input;
    const char* reads;
  } kCases[] = {
      {"empty input", "", "end; "},
      {"three requests", twoRequests, "request({\"a\":1}); request(); request({}); end; "},
      {"input ends inside the length", Frame("{}") + "\x02\x00", "request({}); truncated; "},
      {"length past the end", Header(10) + "{\"a\":", "truncated; "},
      {"length one past the end", Header(3) + "{}", "truncated; "},
  };
  for (const auto& test : kCases) {
    // Steps of 1 and 3 split even the four-byte length over several reads, so both the length and
    // the body have to be gathered in a loop.
    for (std::size_t step : {1u, 3u, 4096u}) {
      SCOPED_TRACE(std::string(test.name) + ", reads of " + std::to_string(step));
      ChunkedInput input(test.input, step);
      EXPECT_EQ(Describe(ReadAll(input)), test.reads);
    }
  }
}

TEST(ReadFrame, ARequestOverTheBrowsersLimitIsSkippedSoThatTheNextIsReadFromItsStart) {
  // The filler is exactly as long as the header says. If one byte too few were skipped, an 'x'
  // would be read as part of the next length and the small request would be lost.
  FillerInput input(Header(kMaxRequestBytes + 1), kMaxRequestBytes + 1, Frame("{\"next\":1}"));
  EXPECT_EQ(Describe(ReadAll(input)), "too large; request({\"next\":1}); end; ");

  // One at the limit is read.
  FillerInput atLimit(Header(kMaxRequestBytes), kMaxRequestBytes, "");
  std::string request;
  EXPECT_EQ(ReadFrame(atLimit, request), FrameStatus::Request);
  // The limit itself is allowed; only a length above it is refused.
  EXPECT_EQ(request.size(), kMaxRequestBytes);

  // A huge length with nothing behind it: too large, then the end.
  ChunkedInput cut(Header(0xFFFFFFFFu) + "abc", 4096);
  EXPECT_EQ(Describe(ReadAll(cut)), "too large; end; ");
}

TEST(WriteFrame, PutsTheLengthInTheMachinesByteOrderBeforeTheJsonOrWritesNothing) {
  StringOutput output;
  ASSERT_TRUE(WriteFrame(output, "{\"ok\":true}"));
  std::uint32_t length = 0;
  std::memcpy(&length, output.bytes.data(), 4);
  // {"ok":true} has 11 characters; the length does not count its own four bytes.
  EXPECT_EQ(length, 11u);
  EXPECT_EQ(output.bytes.substr(4), "{\"ok\":true}");

  StringOutput tooLong;
  EXPECT_FALSE(WriteFrame(tooLong, std::string(kMaxReplyBytes + 1, 'x')));
  // The size has to be checked before the header goes out. A length without its JSON would leave
  // the reader waiting for bytes that never come.
  EXPECT_TRUE(tooLong.bytes.empty());

  StringOutput failing;
  failing.fail = true;
  EXPECT_FALSE(WriteFrame(failing, "{}"));
}

}  // namespace

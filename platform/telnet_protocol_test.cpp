#include "platform/telnet_protocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using namespace std::string_literals;

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The caller's bytes through a protocol that has made its opening requests,
// fed whole or one byte at a time: data and answers.
struct Received {
  std::string data;
  std::string answers;
  bool binaryOut = false;
};
Received Receive(const std::string& bytes, bool byteByByte = false) {
  TelnetProtocol protocol;
  std::vector<std::uint8_t> opening;
  protocol.Start(opening);
  std::vector<std::uint8_t> data;
  std::vector<std::uint8_t> answers;
  if (byteByByte) {
    for (std::size_t i = 0; i < bytes.size(); ++i) protocol.Receive(Bytes(bytes).subspan(i, 1), data, answers);
  } else {
    protocol.Receive(Bytes(bytes), data, answers);
  }
  return {Text(data), Text(answers), protocol.BinaryOut()};
}

TEST(TelnetProtocolTest, OpensWithTheDoorsRequests) {
  TelnetProtocol protocol;
  std::vector<std::uint8_t> opening;
  protocol.Start(opening);
  // WILL ECHO, WILL SGA, WILL BINARY, DO BINARY.
  EXPECT_EQ(Text(opening), "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\0\xFF\xFD\0"s);
  EXPECT_FALSE(protocol.BinaryOut());
}

TEST(TelnetProtocolTest, CallersBytesAsData) {
  struct Case {
    std::string sent, data;
  } cases[] = {
      {"abc", "abc"},
      {"x\r\0y"s, "x\ry"},
      {"x\r\ny", "x\ry"},
      {"\r\r\0\n"s, "\r\r\n"},                         // only the byte right after a CR goes
      {"x\r\xFF\xF1\0y"s, "x\ry"},                      // a command between CR and NUL
      {"\xFF\xFF", "\xFF"},                             // a doubled IAC is one 255
      {"\r\xFF\xFF\0"s, "\r\xFF\0"s},                   // ... and data after a CR
      {"a\xFF\xF4" "b\xFF\xF6" "c\xFF\x07" "d", "abcd"},  // IP, AYT, a byte that is no command
      {"\xFF\xFA\x18\0xterm\xFF\xF0" "e"s, "e"},        // a subnegotiation
      {"\xFF\xFA\x1F\xFF\xFF\x10\xFF\xF0" "f", "f"},    // with a doubled IAC in it
      {"\xFF\xFA\x18" + std::string(100000, 'x') + "\xFF\xF0" "g", "g"},  // however long
      {"\xFF\xFA\x18xy\xFF\xFB\x01" "h", "h"},          // ended by another command
      {"\xFF\xFA\xFF\xFF\xF0" "i", "i"},                // 255 as its option
      {"\xFF\xFA\x56\xFF\xF0" "\x78\x9C\xFF\xFF\x01"s, "\x78\x9C\xFF\x01"s},  // compression's start: the rest as sent
      {"\xFF\xFA\x55\xFB\xF0" "j", ""},                 // compression v1's marker (WILL SE), no IAC SE: still inside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent.substr(0, 40)));
    for (bool byteByByte : {false, true}) {
      const Received got = Receive(c.sent, byteByByte);
      EXPECT_EQ(got.data, c.data) << (byteByByte ? "byte by byte" : "whole");
      EXPECT_LE(got.data.size(), c.sent.size());
    }
  }
}

TEST(TelnetProtocolTest, AnswersOnlyRequestsThatChangeAnOption) {
  const std::string kWill = "\xFF\xFB", kWont = "\xFF\xFC", kDo = "\xFF\xFD", kDont = "\xFF\xFE";
  struct Case {
    std::string sent, answers;
    bool binaryOut;
  } cases[] = {
      // Agreements to the door's requests need no answer.
      {kDo + "\x01" + kDo + "\x03" + kDo + "\0"s + kWill + "\0"s, "", true},
      // Refusals neither; the door takes binary from him or not, as he says.
      {kDont + "\0"s + kWont + "\0"s, "", false},
      // Options the door does not have are refused, once per request.
      {kDo + "\x18" + kWill + "\x1F", kWont + "\x18" + kDont + "\x1F", false},
      {kWill + "\x18" + kWill + "\x18", kDont + "\x18" + kDont + "\x18", false},
      // Compression, either version, either direction: refused.
      {kWill + "\x56" + kDo + "\x56" + kWill + "\x55" + kDo + "\x55",
       kDont + "\x56" + kWont + "\x56" + kDont + "\x55" + kWont + "\x55", false},
      // Turning off what is off is no change: no answer.
      {kWont + "\x18" + kDont + "\x56", "", false},
      // What he may do is agreed to once; asked again, it is no change.
      {kWill + "\x03" + kWill + "\x03", kDo + "\x03", false},
      // Binary agreed, then turned off by him: acknowledged; turned on again: agreed.
      {kDo + "\0"s + kDont + "\0"s + kDo + "\0"s, kWont + "\0"s + kWill + "\0"s, true},
      // His echo is refused, the door's own asked for again after a refusal.
      {kWill + "\x01" + kDont + "\x01" + kDo + "\x01", kDont + "\x01" + kWill + "\x01", false},
      // A request split over the data.
      {"a" + kDo + "\x18" + "b", kWont + "\x18", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.sent));
    for (bool byteByByte : {false, true}) {
      const Received got = Receive(c.sent, byteByByte);
      EXPECT_EQ(got.answers, c.answers);
      EXPECT_EQ(got.binaryOut, c.binaryOut);
      EXPECT_EQ(got.answers.size() % kTelnetAnswerSize, 0u);
    }
  }
}

TEST(TelnetProtocolTest, DoorsBytesInTheNetworksForm) {
  struct Case {
    bool binary;
    std::vector<std::string> pieces;  // encoded one after the other, then finished
    std::string sent;
  } cases[] = {
      {false, {"a\xFF" "b"}, "a\xFF\xFF" "b"},
      {false, {"a\rb\r\nc\r"}, "a\r\0b\r\nc\r\0"s},
      {false, {"d\r", "\ne"}, "d\r\ne"},     // CR LF in two pieces
      {false, {"d\r", "e"}, "d\r\0e"s},
      {false, {"\xFF\r", "\xFF"}, "\xFF\xFF\r\0\xFF\xFF"s},
      {false, {"\r"}, "\r\0"s},             // finished: the CR goes with a NUL
      {true, {"f\rg\r", "\xFF"}, "f\rg\r\xFF\xFF"},
      {true, {"h\r"}, "h\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.pieces));
    TelnetProtocol protocol;
    std::vector<std::uint8_t> out;
    protocol.Start(out);
    if (c.binary) {
      std::vector<std::uint8_t> data;
      protocol.Receive(Bytes("\xFF\xFD\0"s), data, out);
    }
    ASSERT_EQ(protocol.BinaryOut(), c.binary);
    out.clear();
    for (const std::string& piece : c.pieces) protocol.Encode(Bytes(piece), out);
    protocol.FinishEncoding(out);
    EXPECT_EQ(Text(out), c.sent);
  }
}

TEST(TelnetProtocolTest, APurgedCrIsNotSent) {
  TelnetProtocol protocol;
  std::vector<std::uint8_t> out;
  protocol.Encode(Bytes("x\r"), out);
  protocol.DropHeldCr();
  protocol.FinishEncoding(out);
  EXPECT_EQ(Text(out), "x");
}

}  // namespace
}  // namespace platform

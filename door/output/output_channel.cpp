#include "door/output/output_channel.h"

#include <array>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "door/output/ansi_mirror.h"
#include "door/output/avatar_filter.h"
#include "door/output/caller_charset.h"
#include "door/output/caller_port.h"
#include "door/output/output_codes.h"
#include "door/output/output_hooks.h"
#include "door/output/output_looks.h"
#include "door/output/screen_drawings.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_session.h"
#include "platform/local_console.h"
#include "platform/local_terminal.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr std::size_t kChannelBufferSize = 128;
// Pieces written while a piece is interpreted nest; no real text goes this
// deep (a pattern inside a pattern inside a node message ...).
constexpr int kMaxWriteNesting = 32;
constexpr int kMaxLineLength = kChannelBufferSize - 2;

class ChannelOutputBuffer : public std::streambuf {
 public:
  ChannelOutputBuffer() { Reset(); }
  bool Empty() const { return pptr() == pbase(); }

 protected:
  int_type overflow(int_type ch) override {
    Hand();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    if (pptr() == epptr()) Hand();
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }
  int sync() override {
    Hand();
    return 0;
  }

 private:
  void Reset() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  // Takes the pending text out of the buffer before interpreting it, so that
  // whatever the interpretation writes lands in an empty buffer.
  void Hand() {
    char pending[kChannelBufferSize];
    const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
    std::memcpy(pending, pbase(), count);
    Reset();
    ChannelWrite(std::string_view(pending, count));
  }
  std::array<char, kChannelBufferSize> buffer_{};
};

class ChannelInputBuffer : public std::streambuf {
 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const int count = ChannelReadLine(buffer_.data());
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::array<char, kChannelBufferSize> buffer_{};
};

ChannelOutputBuffer channelOutput;
ChannelInputBuffer channelInput;
bool installed = false;
std::streambuf* savedOutput = nullptr;
std::streambuf* savedInput = nullptr;
std::ios::fmtflags savedOutputFlags{};
int writeDepth = 0;

}  // namespace

void InstallOutputChannel() {
  if (installed) return;
  std::cout.flush();
  savedOutput = std::cout.rdbuf(&channelOutput);
  savedInput = std::cin.rdbuf(&channelInput);
  savedOutputFlags = std::cout.flags();
  std::cout.setf(std::ios::unitbuf);
  std::cout.clear();
  std::cin.clear();
  platform::SetBeforeWait(BeforeOutputWaits);
  installed = true;
}

void RestoreOutputChannel() {
  if (!installed) return;
  std::cout.flush();
  std::cout.rdbuf(savedOutput);
  std::cout.flags(savedOutputFlags);
  std::cin.rdbuf(savedInput);
  std::cout.clear();
  std::cin.clear();
  installed = false;
}

bool OutputChannelInstalled() { return installed; }

void WriteOutput(std::string_view text) {
  // What std::cout would hand the channel, without the stream's work on the
  // way: with its buffer empty, a write is handed over in pieces of the
  // buffer's size, and an empty one as one empty piece.
  if (installed && std::cout.rdbuf() == &channelOutput && channelOutput.Empty() && std::cout.good() &&
      (std::cout.flags() & std::ios::unitbuf)) {
    do {
      const std::string_view piece = text.substr(0, kChannelBufferSize);
      ChannelWrite(piece);
      text.remove_prefix(piece.size());
    } while (!text.empty());
    return;
  }
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
}

namespace {

// The characters that the stages before the caller's line may take for
// themselves while they are idle: the AVATAR codes, the grave accent and the
// control characters the control-code step acts on. Every other character
// goes on as it is, the same to the caller and to the local mirror.
class AttentionTable {
 public:
  // For the control characters the control-code step passes on.
  const std::array<bool, 256>& For(std::uint32_t controlsPassedOn) {
    const std::uint32_t passed = controlsPassedOn & ~kAvatarSequenceStarts;
    if (!built_ || passed != passed_) {
      for (int ch = 0; ch < 256; ++ch) {
        table_[static_cast<std::size_t>(ch)] = ch < 32 ? ((passed >> ch) & 1) == 0 : ch == '`';
      }
      passed_ = passed;
      built_ = true;
    }
    return table_;
  }

 private:
  std::array<bool, 256> table_{};
  std::uint32_t passed_ = 0;
  bool built_ = false;
};

AttentionTable attentionTable;

// A character drawn in the last column sends the local cursor to the next
// row at once. Many ANSI terminals keep their cursor in that column until the
// next character comes, so a line end or a relative move that follows would
// land a row higher there: an explicit position puts both cursors at the
// start of the next row. (AVATAR terminals wrap as the local screen does.)
void KeepCallerInStepAfterWrap() {
  if (!platform::TakeLocalWrap()) return;
  const DoorSession& s = Session();
  if (!s.started || !s.ansi || s.avatar) return;
  const platform::CursorPosition at = platform::LocalCursor();
  std::string code = "\x1B[" + std::to_string(at.row);
  if (at.column != 1) code += ";" + std::to_string(at.column);
  SendText(code + "H");
}

void SendAndMirror(std::string_view text) {
  CountScreenDrawing();
  SendShownText(text);
  AnsiMirrorText(text);
  KeepCallerInStepAfterWrap();
}

// The characters from the start of text that no stage before the caller's
// line takes for itself, up to the first that one takes (attention names
// it): drawn and sent as if each control character among them and each run
// of the others had gone through on its own, so the ANSI caller is told the
// next row wherever a full row meets a control character. Each stretch is
// drawn before it is sent, so that where a row was filled is known before
// the caller's bytes go out. Returns the characters passed on.
std::size_t SendAndMirrorPassing(std::string_view text, const std::array<bool, 256>& attention) {
  std::size_t passed = 0;
  for (;;) {
    const std::size_t drawn = AnsiMirrorUpToWrap(text.substr(passed), attention);
    if (drawn == 0) return passed;
    if (passed == 0) CountScreenDrawing();
    SendShownText(text.substr(passed, drawn));
    KeepCallerInStepAfterWrap();
    passed += drawn;
    if (passed == text.size() || attention[static_cast<std::uint8_t>(text[passed])]) return passed;
  }
}

// The interpretation of one written character, in full.
void WriteCharacter(char written, std::string& filtered, std::string& text) {
  const auto ch = static_cast<std::uint8_t>(written);
  text.clear();
  if (AvatarFilterIdle() && (ch >= 32 || ((kAvatarSequenceStarts >> ch) & 1) == 0)) {
    InterpretChar(ch, text);  // what the filter passes on unchanged
  } else {
    filtered.clear();
    AvatarFilter(ch, filtered);
    for (char passed : filtered) InterpretChar(static_cast<std::uint8_t>(passed), text);
  }
  if (text.empty()) return;
  SendAndMirror(text);
}

}  // namespace

void ChannelWrite(std::string_view pending) {
  // Text whose interpretation writes the same text again would nest without
  // end: this deep it is dropped, on both screens. Sent as it stands, it
  // would show the caller the codes and the names in it.
  if (writeDepth >= kMaxWriteNesting) return;
  const OutputHooks& hooks = Hooks();
  // Looking up from the output costs system calls: not at every piece.
  const bool look = TakeOutputLook(pending.size());
  {
    SendDeferral deferral;
    ++writeDepth;
    if (StartsWithCentring(pending)) MoveCursor(CentringColumn(pending), platform::LocalCursor().row);
    std::string filtered;
    std::string text;
    std::size_t at = 0;
    // The stop-key step sees characters one at a time only while it is due
    // (a key to judge, or a stop to carry out); the rest goes on in runs.
    const auto stopStepDue = [&hooks](bool newPiece) {
      return hooks.skipCharacter != nullptr && (hooks.stopCheckDue == nullptr || hooks.stopCheckDue(newPiece));
    };
    bool stopStep = stopStepDue(look);
    while (at < pending.size()) {
      if (stopStep) {
        if (!hooks.skipCharacter()) WriteCharacter(pending[at], filtered, text);
        ++at;
        stopStep = stopStepDue(false);
        continue;
      }
      // A run of characters that no stage takes for itself goes on whole:
      // the same bytes to the caller and to the local mirror.
      const bool stagesIdle = AvatarFilterIdle() && !OutputCodeOpen() &&
                              (hooks.controlPending == nullptr || !hooks.controlPending());
      if (stagesIdle) {
        at += SendAndMirrorPassing(pending.substr(at), attentionTable.For(hooks.controlsPassedOn));
        if (at == pending.size()) break;
      }
      // A character a stage takes, or any while a stage is inside a sequence
      // of its own. Its interpretation may write (a nested piece), which may
      // find a stop key.
      WriteCharacter(pending[at++], filtered, text);
      stopStep = stopStepDue(false);
    }
    --writeDepth;
  }
  // Not from inside a wait for the caller's line: a key's hot-key work could
  // release the line that is being waited for.
  if (look && hooks.pollKeys != nullptr && !LineWaitServiceRunning()) hooks.pollKeys();
  if (writeDepth == 0) RefreshLocalScreenAfterPiece(look);
}

int ChannelReadLine(char* buffer) {
  int count = 0;
  for (;;) {
    const std::uint8_t key = Hooks().getKey();
    if (key == 0) {
      Hooks().getKey();  // the scan code of an extended key
      continue;
    }
    if (key == 13) {
      WriteOutput("\r\n");
      break;
    }
    if (key == 8) {
      if (count > 0) {
        --count;
        WriteOutput("\b \b");
      }
      continue;
    }
    if (key < 32) continue;
    if (count >= kMaxLineLength) continue;
    WriteOutput(key == '`' ? std::string_view("``") : std::string_view(reinterpret_cast<const char*>(&key), 1));
    buffer[count++] = static_cast<char>(key);
  }
  buffer[count++] = '\r';
  buffer[count++] = '\n';
  return count;
}

}  // namespace portix

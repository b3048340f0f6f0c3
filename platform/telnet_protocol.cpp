#include "platform/telnet_protocol.h"

namespace platform {

namespace {

constexpr std::uint8_t kCr = '\r';
constexpr std::uint8_t kLf = '\n';

// What the door does at the caller's request, and lets the caller do.
bool DoorOffers(std::uint8_t option) {
  return option == kTelnetEcho || option == kTelnetSuppressGoAhead || option == kTelnetBinary;
}
bool DoorAccepts(std::uint8_t option) { return option == kTelnetSuppressGoAhead || option == kTelnetBinary; }

void Append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendCommand(std::vector<std::uint8_t>& out, std::uint8_t verb, std::uint8_t option) {
  const std::uint8_t command[kTelnetAnswerSize] = {kTelnetIac, verb, option};
  Append(out, command);
}

}  // namespace

void TelnetProtocol::Start(std::vector<std::uint8_t>& toCaller) {
  for (std::uint8_t option : {kTelnetEcho, kTelnetSuppressGoAhead, kTelnetBinary}) {
    ours_[option] = OptionState::kWantYes;
    AppendCommand(toCaller, kTelnetWill, option);
  }
  his_[kTelnetBinary] = OptionState::kWantYes;
  AppendCommand(toCaller, kTelnetDo, kTelnetBinary);
}

void TelnetProtocol::Receive(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& data,
                             std::vector<std::uint8_t>& answers) {
  for (const std::uint8_t ch : bytes) {
    switch (input_) {
      case InputState::kData:
        if (ch == kTelnetIac) {
          input_ = InputState::kIac;
          break;
        }
        if (afterCr_ && (ch == 0 || ch == kLf)) {
          afterCr_ = false;
          break;
        }
        afterCr_ = ch == kCr;
        data.push_back(ch);
        break;
      case InputState::kIac:
        if (ch == kTelnetIac) {
          input_ = InputState::kData;
          afterCr_ = false;
          data.push_back(ch);
          break;
        }
        AfterIac(ch);
        break;
      case InputState::kOption:
        Negotiate(verb_, ch, answers);
        input_ = InputState::kData;
        break;
      case InputState::kSubOption:
        input_ = InputState::kSub;
        break;
      case InputState::kSub:
        if (ch == kTelnetIac) input_ = InputState::kSubIac;
        break;
      case InputState::kSubIac:
        if (ch == kTelnetIac) {  // a 255 of the subnegotiation's data
          input_ = InputState::kSub;
        } else if (ch == kTelnetSe) {
          input_ = InputState::kData;
        } else {
          AfterIac(ch);
        }
        break;
    }
  }
}

void TelnetProtocol::AfterIac(std::uint8_t command) {
  if (command == kTelnetSb) {
    input_ = InputState::kSubOption;
  } else if (command >= kTelnetWill && command <= kTelnetDont) {
    verb_ = command;
    input_ = InputState::kOption;
  } else {
    input_ = InputState::kData;
  }
}

void TelnetProtocol::Negotiate(std::uint8_t verb, std::uint8_t option, std::vector<std::uint8_t>& answers) {
  const bool aboutDoor = verb == kTelnetDo || verb == kTelnetDont;
  const bool enable = verb == kTelnetWill || verb == kTelnetDo;
  OptionState& state = aboutDoor ? ours_[option] : his_[option];
  const std::uint8_t agree = aboutDoor ? kTelnetWill : kTelnetDo;
  const std::uint8_t refuse = aboutDoor ? kTelnetWont : kTelnetDont;
  switch (state) {
    case OptionState::kNo:
      if (!enable) break;  // already off: nothing changes, nothing to answer
      if (aboutDoor ? DoorOffers(option) : DoorAccepts(option)) {
        state = OptionState::kYes;
        AppendCommand(answers, agree, option);
      } else {
        AppendCommand(answers, refuse, option);
      }
      break;
    case OptionState::kYes:
      if (enable) break;  // already on
      state = OptionState::kNo;
      AppendCommand(answers, refuse, option);
      break;
    case OptionState::kWantYes:
      // The answer to the door's own request: agreed or refused, it needs no answer.
      state = enable ? OptionState::kYes : OptionState::kNo;
      break;
  }
}

void TelnetProtocol::Encode(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out) {
  const bool binary = BinaryOut();
  std::size_t start = 0;
  if (crHeld_ && !bytes.empty()) {
    crHeld_ = false;
    out.push_back(kCr);
    if (bytes[0] != kLf && !binary) out.push_back(0);
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == kTelnetIac) {
      Append(out, bytes.subspan(start, i + 1 - start));
      out.push_back(kTelnetIac);
      start = i + 1;
    } else if (bytes[i] == kCr && !binary) {
      if (i + 1 == bytes.size()) {
        Append(out, bytes.subspan(start, i - start));
        crHeld_ = true;
        return;
      }
      if (bytes[i + 1] != kLf) {
        Append(out, bytes.subspan(start, i + 1 - start));
        out.push_back(0);
        start = i + 1;
      }
    }
  }
  Append(out, bytes.subspan(start));
}

void TelnetProtocol::FinishEncoding(std::vector<std::uint8_t>& out) {
  if (!crHeld_) return;
  crHeld_ = false;
  out.push_back(kCr);
  if (!BinaryOut()) out.push_back(0);
}

}  // namespace platform

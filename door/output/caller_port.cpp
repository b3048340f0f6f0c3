#include "door/output/caller_port.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "door/output/output_hooks.h"
#include "door/output/output_looks.h"
#include "door/session/door_session.h"
#include "door/session/startup_failure.h"
#include "door/session/startup_message.h"
#include "platform/halt.h"
#include "platform/port.h"
#include "platform/standard_error.h"
#include "platform/wait.h"

namespace portix {

namespace {

constexpr int kBreakMs = 250;
// How long the caller's line may take no byte of output before the caller is
// taken for gone, unless PORTIX_STALL_SECONDS says otherwise.
constexpr std::int64_t kDefaultStallSeconds = 180;

std::uint16_t portNumber = kNoPort;
std::unique_ptr<platform::Port> line;
int deferralDepth = 0;
// Bytes put back in front of the line's input (PutBackReceived).
std::string putBack;

// The line a DOOR32.SYS names, else PORTIX_PORT.
std::string_view PortSetting() {
  if (!Session().callerLine.empty()) return Session().callerLine;
  const char* setting = std::getenv("PORTIX_PORT");
  return setting ? setting : "";
}

// The line when there is a port and it is open.
platform::Port* Line() { return portNumber == kNoPort ? nullptr : line.get(); }

// PORTIX_STALL_SECONDS: whole seconds, at least 1; anything else is the default.
std::int64_t StallLimitMs() {
  const char* setting = std::getenv("PORTIX_STALL_SECONDS");
  std::int64_t seconds = 0;
  if (setting != nullptr) {
    const std::string_view text(setting);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (ec != std::errc() || end != text.data() + text.size()) seconds = 0;
  }
  if (seconds < 1 || seconds > 24 * 60 * 60) seconds = kDefaultStallSeconds;
  return seconds * 1000;
}

bool serviceRunning = false;

void WhileLineWaits() {
  if (Hooks().whileLineWaits == nullptr) return;
  serviceRunning = true;
  Hooks().whileLineWaits();
  serviceRunning = false;
}

}  // namespace

void SetPort(std::uint16_t port) { portNumber = port; }
std::uint16_t PortNumber() { return portNumber; }

void OpenPort() {
  if (portNumber == kNoPort) return;
  if (line) line->Close();
  std::string error;
  line = platform::OpenPort(PortSetting(), portNumber, &error);
  if (line) {
    platform::KeepStandardErrorOffLine(line->InputFd());
    line->SetStallLimitMs(StallLimitMs());
    line->SetWaitService(WhileLineWaits);
    platform::SetBeforeWait(BeforeOutputWaits);
    return;
  }
  ShowFatalLine("Unable to initialize fossil driver!!");
  const std::string_view setting = PortSetting();
  NoteStartupFailure("The caller's line (PORTIX_PORT=" + std::string(setting.empty() ? "stdio" : setting) + ")",
                     error);
  std::cout << "\a\a\a";
  std::cout.flush();
  platform::Halt(0);
}

void ClosePort() {
  if (Line() == nullptr) return;
  line->Close();
  line.reset();
}

std::uint16_t PortStatus() {
  platform::Port* port = Line();
  if (port == nullptr) return 0;
  platform::PortStatusBits bits = port->Status();
  return (bits.dataReady || !putBack.empty() ? kStatusDataReady : 0) | (bits.transmitEmpty ? kStatusTransmitEmpty : 0) |
         (bits.carrier ? kStatusCarrier : 0);
}

void SendChar(std::uint8_t ch) { SendText(std::string_view(reinterpret_cast<const char*>(&ch), 1)); }

void SendText(std::string_view text) {
  platform::Port* port = Line();
  if (port == nullptr || Session().localMode || !port->Carrier()) return;
  port->Queue(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (deferralDepth == 0) port->PushGathered();
}

std::uint8_t ReceiveChar() {
  platform::Port* port = Line();
  if (port == nullptr) return 0;
  if (!putBack.empty()) {
    const auto ch = static_cast<std::uint8_t>(putBack.front());
    putBack.erase(0, 1);
    return ch;
  }
  return port->ReceiveWait().value_or(0);
}

// A look for keys or carrier writes nothing: output goes on gathering.
bool CharReceived() {
  platform::Port* port = Line();
  if (port == nullptr) return false;
  port->Look();
  return !putBack.empty() || port->DataReady();
}

bool CharReceivedAtLastLook() {
  platform::Port* port = Line();
  return port != nullptr && (!putBack.empty() || port->DataReady());
}

void PutBackReceived(std::string_view bytes) {
  putBack.append(bytes.substr(0, kPutBackRoom - std::min(putBack.size(), kPutBackRoom)));
}

bool CarrierPresent() {
  platform::Port* port = Line();
  if (port == nullptr) return false;
  port->Look();
  return port->Carrier();
}

void PushOutput() {
  if (platform::Port* port = Line()) port->Push();
}

std::uint64_t LineActivity() {
  platform::Port* port = Line();
  return port == nullptr ? 0 : port->Activity();
}

std::uint64_t LineWrites() {
  platform::Port* port = Line();
  return port == nullptr ? 0 : port->Writes();
}

void WaitOutputDrained() {
  if (platform::Port* port = Line()) port->WaitDrained();
}

bool OutputOnItsWay(bool firstLook) {
  platform::Port* port = Line();
  return port != nullptr && port->DrainPending(firstLook);
}

void PurgeOutput() {
  platform::Port* port = Line();
  if (port == nullptr) return;
  port->Purge();
  if (Session().modemConfig.breakOnPurge()) {
    port->SetBreak(true);
    platform::DelayMs(kBreakMs);
    port->SetBreak(false);
    platform::DelayMs(kBreakMs);
  }
}

void SetDTR(bool on) {
  if (platform::Port* port = Line()) port->SetDtr(on);
}

bool LineWaitServiceRunning() { return serviceRunning; }

int PortInputFd() {
  platform::Port* port = Line();
  return port == nullptr ? -1 : port->InputFd();
}

bool HangUpWakesWait() {
  platform::Port* port = Line();
  return port != nullptr && port->HangUpWakesPoll();
}

SendDeferral::SendDeferral() { ++deferralDepth; }

SendDeferral::~SendDeferral() {
  if (--deferralDepth == 0) {
    if (platform::Port* port = Line()) port->PushGathered();
  }
}

void StartRemote() {
  DoorSession& s = Session();
  if (s.localMode || s.exitInfo.userName().empty()) return;
  // comPort 0 (no port named) gives 65535, a port number that is not "none".
  SetPort(static_cast<std::uint16_t>(s.comPort - 1));
  OpenPort();
}

namespace {
bool releasedForProgram = false;
// What the caller sent before the line was let go that the door had taken in
// from it but not read: the program cannot see it, so it stays the door's.
std::vector<std::uint8_t> receivedBeforeProgram;
}  // namespace

void ReleasePortForProgram() {
  releasedForProgram = false;
  if (Line() == nullptr || PortSetting().starts_with("telnet:")) return;
  receivedBeforeProgram = line->TakeReceived();
  ClosePort();
  releasedForProgram = true;
}

void ReopenPortAfterProgram() {
  if (!releasedForProgram) return;
  releasedForProgram = false;
  StartRemote();
  if (platform::Port* port = Line()) port->PutBackReceived(receivedBeforeProgram);
  receivedBeforeProgram.clear();
}

bool CallerOnStandardStreams() {
  const DoorSession& s = Session();
  return !s.localMode && !s.exitInfo.userName().empty() && platform::PortSettingUsesStandardStreams(PortSetting());
}

void KeepStandardErrorOffCallersLine() {
  const DoorSession& s = Session();
  const bool remoteCaller = s.exitInfoLoaded && s.exitInfo.baudRate() != 0 && !s.exitInfo.userName().empty();
  for (int fd : platform::PortSettingDescriptors(PortSetting())) {
    platform::KeepStandardErrorOffLine(fd, /*socketsOnly=*/!remoteCaller);
  }
}

}  // namespace portix

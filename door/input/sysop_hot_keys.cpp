#include "door/input/sysop_hot_keys.h"

#include <iostream>
#include <random>
#include <string_view>

#include "door/input/session_clock.h"
#include "door/input/status_line.h"
#include "door/language/prompt_text.h"
#include "door/output/caller_port.h"
#include "door/output/display_file.h"
#include "door/output/stop_keys.h"
#include "door/output/terminal_ops.h"
#include "door/session/door_log.h"
#include "door/session/door_session.h"
#include "door/session/status_page_requests.h"
#include "platform/halt.h"

namespace portix {

namespace {

// Codes the door's output path would act on rather than show: the BBS's
// control codes, AVATAR's, flow control, the grave accent of the kit's
// output codes, and Ctrl+X, which would collect the noise after it into a
// command to run.
constexpr std::string_view kNoNoise = "\x01\x06\x0B\x0C\x11\x13\x16\x17\x18\x19\x1A`";

int NoiseCharacter() {
  static std::minstd_rand generator(std::random_device{}());
  std::uniform_int_distribution<int> draw(0, 254);
  int c = draw(generator);
  if (c > 32) c = draw(generator);
  if (c > 32) c = draw(generator);
  return c;
}

}  // namespace

void QuitToBbs() { platform::Halt(0); }

void HangUp() {
  if (Session().localMode) platform::Halt(0);
  SetDTR(false);
}

void LockOutCaller() {
  DoorSession& s = Session();
  s.exitInfo.setSecurity(0);
  if (!s.localMode) PurgeOutput();
  SetStopKeys("");
  std::cout << "`a255:`a7:" << std::flush;
  ClearScreen();
  if (DisplayFile("LockOut", "", false) == kDisplayNoFile) std::cout << PromptText(37) << "\r\n";
  std::cout.flush();
  WriteLog("User disconnected after lockout message.");
  WaitOutputDrained();
  AdjustTime(static_cast<std::int16_t>(-s.exitInfo.timeLimit()));
  SetDTR(false);
  platform::Halt(0);
}

void ToggleSysopNext() {
  DoorSession& s = Session();
  s.exitInfo.SetU8(exit_info::kSysopNext, s.exitInfo.U8(exit_info::kSysopNext) != 0 ? 0 : 1);
  if (!s.statusKeysLocked) ShowStatusPage(1 + kForcedRedraw);
}

void AddMinute() {
  AdjustTime(1);
  if (!Session().statusKeysLocked) ShowStatusPage(1);
}

void RemoveMinute() {
  DoorSession& s = Session();
  s.minuteTicks = kTicksPerMinute;
  if (!s.statusKeysLocked) ShowStatusPage(1);
  SessionTick();
}

void LineNoise() {
  for (int written = 0; written < 51;) {
    const int c = NoiseCharacter();
    if (kNoNoise.find(static_cast<char>(c)) != std::string_view::npos) continue;
    std::cout << static_cast<char>(c) << std::flush;
    ++written;
  }
}

}  // namespace portix

#include "door/output/stop_keys.h"

#include "door/output/caller_port.h"
#include "door/output/output_hooks.h"
#include "door/output/output_looks.h"
#include "door/session/door_session.h"

namespace portix {

namespace {

constexpr char kStopAsked = '\0';

// The step's last look found a key it has not read yet.
bool keySeen = false;

bool HasStopMark(const std::string& keys) { return !keys.empty() && keys.front() == kStopAsked; }

bool IsStopKey(std::uint8_t key) { return Session().stopKeys.find(static_cast<char>(key)) != std::string::npos; }

// The next key: one taken in already when there is one, without a poll.
std::uint8_t NextKey() {
  const OutputHooks& hooks = Hooks();
  if (hooks.keyTakenIn != nullptr && hooks.takeKeyTakenIn != nullptr && hooks.keyTakenIn()) {
    return hooks.takeKeyTakenIn();
  }
  return hooks.getKey();
}

// Reads one waiting key for a stop-key check. True for a stop key, which is
// put back; extended keys and other keys are dropped.
bool ReadStopKey() {
  const OutputHooks& hooks = Hooks();
  const std::uint8_t key = NextKey();
  if (key == 0) {
    NextKey();  // the scan code
    return false;
  }
  if (!IsStopKey(key)) return false;
  hooks.putBackKey(key);
  return true;
}

}  // namespace

void SetStopKeys(std::string_view keys) {
  DoorSession& s = Session();
  s.stopKeys.assign(keys.substr(0, kStopKeysMax));
  keySeen = false;
  CallForOutputLook();
  if (!s.localMode) WaitOutputDrained();
}

bool StopAsked() { return HasStopMark(Session().stopKeys); }

bool StopKeyPressed() {
  const std::string& keys = Session().stopKeys;
  if (keys.empty()) return Hooks().keyWaiting();
  if (HasStopMark(keys)) return true;
  if (!Hooks().keyWaiting()) return false;
  return ReadStopKey();
}

std::uint8_t WaitStopKey() {
  // Rather than poll in a loop, wait for the next key and put it back for
  // StopKeyPressed to judge.
  while (!StopKeyPressed()) Hooks().putBackKey(Hooks().getKey());
  const std::uint8_t key = Hooks().getKey();
  DoorSession& s = Session();
  if (!s.localMode) PurgeOutput();
  s.stopKeys.clear();
  return key;
}

bool StopKeyPressedBetweenPieces() {
  const std::string& keys = Session().stopKeys;
  // With stop keys set, the output path's own step reads the keys as
  // StopKeyPressed would, and asks for the stop it finds.
  if (!keys.empty()) return HasStopMark(keys);
  return OutputLookDue() && StopKeyPressed();
}

void FlushKeys() {
  while (Hooks().keyWaiting()) Hooks().getKey();
}

bool StopCheckDue(bool newPiece) {
  const std::string& keys = Session().stopKeys;
  if (keys.empty()) return false;
  if (HasStopMark(keys)) return true;
  if (newPiece) keySeen = Hooks().keyWaiting();
  return keySeen;
}

bool StopKeyStep() {
  DoorSession& s = Session();
  if (s.stopKeys.empty()) return false;
  if (HasStopMark(s.stopKeys)) return true;
  keySeen = false;
  // While keys taken in wait, each character judges one of them without a
  // look at the keyboards; only when none is left does it look.
  const OutputHooks& hooks = Hooks();
  const bool takenIn = hooks.keyTakenIn != nullptr && hooks.takeKeyTakenIn != nullptr && hooks.keyTakenIn();
  if (!takenIn && !hooks.keyWaiting()) return false;
  if (ReadStopKey()) {
    s.stopKeys.insert(s.stopKeys.begin(), kStopAsked);
    if (s.stopKeys.size() > kStopKeysMax) s.stopKeys.pop_back();
  } else {
    keySeen = true;  // look again at the next character: more keys may wait
  }
  return false;
}

void ResetStopKeyStep() { keySeen = false; }

}  // namespace portix

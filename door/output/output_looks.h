#pragma once
// How often the output path looks up from its work while output flows.
//
// A look (the stop-key check, one poll of both keyboards with the session's
// clock and carrier watch, the sysop's screen drawn) costs system calls; a
// piece of output costs far less. So the channel does not look at every piece
// it takes, but at the first piece after one of these:
//   - the caller's line was written to or waited for since its last look:
//     about once per 16 KB while the caller keeps up (the line is written in
//     gathered blocks, platform::kSendGatherSize), and at every piece while a
//     slow line holds the output back;
//   - 32 KB of text went through the channel since its last look: for a local
//     session, and a caller whose carrier is gone; twice what the line
//     gathers, so that while the line is written the looks follow its writes;
//   - the stop keys were set anew (CallForOutputLook).
// Deciding costs no system call. Before the program waits, the output the
// caller's line gathered goes out and a sysop's screen left behind by the
// pieces between looks is drawn (BeforeOutputWaits), so that nothing is held
// back from either screen while the door waits.

#include <cstddef>

namespace portix {

// Text that goes through the channel between two looks when nothing else
// calls for one.
inline constexpr std::size_t kOutputLookBytes = 32768;

// Whether the next piece would look, without counting anything.
bool OutputLookDue();

// For a piece the channel takes: counts its bytes; true when the piece is to
// look, which then counts as the last look.
bool TakeOutputLook(std::size_t pieceBytes);

// The next piece looks.
void CallForOutputLook();

// After a piece at the outer level: the sysop's screen is drawn when the
// piece looked, otherwise before the program next waits.
void RefreshLocalScreenAfterPiece(bool looked);

// The wait hook (platform::SetBeforeWait): the caller's gathered output goes
// out, and the sysop's screen is drawn when pieces left it behind.
void BeforeOutputWaits();

// As at start: the next piece looks (tests).
void ResetOutputLooks();

}  // namespace portix

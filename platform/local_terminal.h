#pragma once
// The sysop's terminal: where the local screen is drawn and local keys come from.
//
// Chosen by PORTIX_LOCAL: "none", "tty" (the controlling terminal /dev/tty) or a
// terminal device path. Unset, it is standard input/output when they are a
// terminal and not the caller's line (the program says so with
// SetStdioIsCallerLine before the terminal is first needed); otherwise none. A
// name that cannot be opened means none. An opened terminal is put in raw mode
// (no echo, no line editing, no signal keys, no CR/NL translation either way:
// Ctrl+C is a key like any other) with automatic margins off, and restored on
// every end (a final step of Halt). With PORTIX_KEYS set, the bytes of that FIFO
// are local key input too, in the same terminal encoding; a write end is kept
// open inside the process so the FIFO never reads as ended when a writer leaves.
//
// The terminal is opened on first need (OpenLocalTerminal, RefreshLocalScreen,
// a key read or wait). CloseLocalTerminal gives it back (in cooked mode, as for a
// sysop's shell); the next need opens it again and redraws the whole screen,
// except once the program is halting.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/local_console.h"
#include "platform/video_memory.h"

namespace platform {

// Tells the terminal choice that stdin/stdout carry the caller (remote session
// on the stdio line). Must be called before the first RefreshLocalScreen.
void SetStdioIsCallerLine(bool isCaller);

// Until SetStdioIsCallerLine, uses of the terminal (a refresh, its key input)
// neither choose nor open it: for a program whose standard input/output may be
// the caller's line, which must never get the sysop's picture.
void DeferLocalTerminalChoice();

// Decides and opens the sysop's terminal now (once); later calls do nothing.
void OpenLocalTerminal();
bool LocalTerminalPresent();

// Draws what changed in video memory and the console cursor, in one write.
void RefreshLocalScreen();
// The same while the terminal is open, without opening it: for a draw that
// must not take the terminal back from a program it was given to.
void RefreshOpenLocalScreen();

// File descriptors to poll for local key bytes (terminal, PORTIX_KEYS FIFO);
// -1 where absent.
int LocalTerminalInputFd();
int LocalKeysFifoFd();
// Local keys can still come: a terminal whose input has not ended, or the
// keys FIFO (also while the terminal is lent to another program).
bool LocalKeySourcePresent();

// Reads one raw byte of local key input that is already waiting (terminal first,
// then the FIFO); empty when none is waiting. Never blocks.
std::optional<std::uint8_t> ReadLocalKeyByte();
// Waits up to timeoutMs (negative: forever) for local key input or a
// termination signal, or for alsoFd (when not -1) to be readable; true when
// key input is waiting.
bool WaitLocalKey(int timeoutMs, int alsoFd = -1);

// Sends a bell to the sysop's terminal.
void LocalBeep();

// Restores the terminal's mode and shows the cursor below the picture; closes
// what OpenLocalTerminal opened (standard input/output stay open).
void CloseLocalTerminal();

// Lends the terminal to another program for a while (a sysop's shell, a
// command the door runs): the picture is brought up to date, colours, margins
// and cursor go back to normal with the cursor where the console's is, and
// the terminal's mode becomes what it was before the door took it. Until
// ResumeLocalTerminal nothing is drawn and no key is read from it (nor from
// the keys FIFO); its descriptors stay open. Nothing happens without a
// terminal.
void SuspendLocalTerminal();
// Takes the terminal back: its foreground process group again when it is
// the program's controlling terminal and the child left another in front,
// raw mode, and the whole picture redrawn now.
void ResumeLocalTerminal();
bool LocalTerminalSuspended();

// The descriptor the picture is drawn on; -1 without a terminal.
int LocalTerminalOutputFd();

// Draws another screen on the terminal in place of video memory (a monitor's
// copy of a door's screen), with the renderer of RefreshLocalScreen, then
// writes after (when anything was drawn or after is not empty). fullRedraw
// draws every cell again. Nothing happens without a terminal.
void DrawOnLocalTerminal(const VideoMemory& screen, CursorPosition cursor, bool fullRedraw,
                         std::string_view after);

// The terminal's size in rows; empty when it cannot be asked.
std::optional<int> LocalTerminalRows();

}  // namespace platform

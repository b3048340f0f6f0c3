#pragma once
// The door's port operations on the caller's line, numbered like the serial
// driver's ports: 0 for COM1, 1 for COM2 ..., and kNoPort (255) for none,
// which makes every operation a no-op (a session at the local console).
//
// Which line stands behind the number is the line a DOOR32.SYS named
// (DoorSession::callerLine), else the PORTIX_PORT setting (see
// platform/port.h); the number itself only names the serial device for
// "serial". Nothing is sent in local mode, nor without carrier. Carrier is
// learnt from looks at the line (PortStatus, CharReceived, CarrierPresent)
// and from failed writes, never by a system call per character.
//
// Output is gathered: SendChar and SendText queue, and the line is written
// once 16 KB (platform::kSendGatherSize) wait, so that a long text leaves in
// large writes. Whatever waits goes out before every wait of the program
// (platform::SetBeforeWait), at PortStatus and every wait for the line, at
// PushOutput, SetDTR(false) and ClosePort: an interactive caller is never
// kept waiting for it. CharReceived and CarrierPresent look at the line
// without writing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace portix {

inline constexpr std::uint16_t kNoPort = 255;

// Status word bits, as the serial driver reports them.
inline constexpr std::uint16_t kStatusDataReady = 0x0100;
inline constexpr std::uint16_t kStatusTransmitEmpty = 0x4000;
inline constexpr std::uint16_t kStatusCarrier = 0x0080;

void SetPort(std::uint16_t port);
std::uint16_t PortNumber();

// Opens the line for the port number. When it cannot be opened: "Unable to
// initialize fossil driver!!", a line end and three bells on standard output
// (the reason on standard error), and the program ends with exit code 0.
void OpenPort();
// Restores the line's modes and lets it go; the port number stays.
void ClosePort();

std::uint16_t PortStatus();
void SendChar(std::uint8_t ch);
void SendText(std::string_view text);
// The next received character; waits for one when none is waiting (callers
// ask CharReceived first). 0 without a port or once carrier is gone.
std::uint8_t ReceiveChar();
bool CharReceived();
// Whether a received character waits as the last look at the line found it
// (CharReceived, CarrierPresent, PortStatus): no look of its own.
bool CharReceivedAtLastLook();
bool CarrierPresent();

// Bytes read from the line that are the caller's keys after all (typed while
// start-up waited for his terminal's answer): PortStatus, CharReceived and
// ReceiveChar give them first, oldest first, before what the line holds. At
// most kPutBackRoom bytes wait so; the rest is dropped.
inline constexpr std::size_t kPutBackRoom = 256;
void PutBackReceived(std::string_view bytes);
// Waits while carrier is present and output is still on its way.
void WaitOutputDrained();
// One look of such a wait run by its caller between other work (see
// platform::Port::DrainPending): true while output is on its way; false also
// without a port, and once the line has taken nothing for the stall limit
// (carrier lost).
bool OutputOnItsWay(bool firstLook);
// Throws away output not yet sent; with the modem's break-on-purge setting
// also sends a line break (250 ms, then 250 ms of quiet).
void PurgeOutput();
void SetDTR(bool on);

// The descriptor that becomes readable when the caller sends something; -1
// without an open line.
int PortInputFd();
// The caller's hang-up makes PortInputFd readable, so an idle wait on it need
// not look at the line now and then (false for a serial line and without a
// line).
bool HangUpWakesWait();

// Writes the gathered output now, as far as the line takes it without waiting.
void PushOutput();

// The open line's Activity and Writes (platform/port.h); 0 without one.
std::uint64_t LineActivity();
std::uint64_t LineWrites();

// A send that waits for the caller's line gives him up (carrier lost) after
// PORTIX_STALL_SECONDS (default 180) in which the line took no byte; while it
// waits, OutputHooks::whileLineWaits keeps the session's watch running. True
// while that hook runs (the output does not poll keys then).
bool LineWaitServiceRunning();

// While a SendDeferral lives, SendChar and SendText only queue; when the last
// one ends, the line is written if enough has gathered. The output channel
// holds one for each piece it interprets, so that the codes of a piece are
// never judged for writing one by one.
class SendDeferral {
 public:
  SendDeferral();
  ~SendDeferral();
  SendDeferral(const SendDeferral&) = delete;
  SendDeferral& operator=(const SendDeferral&) = delete;
};

// Door start-up's opening of the caller's line: for a remote caller (not
// localMode) whose name is known, SetPort(comPort - 1) and OpenPort. Also run
// again after an external program.
void StartRemote();

// Around a program the door runs: the caller's line is let go (its modes as
// the door found them, a serial device closed so that the program can open
// it) and opened again afterwards with StartRemote. A telnet line stays open
// as it is: the program inherits the socket, and the options agreed with the
// client must outlive it. What the caller sent before and the door had not
// read yet is read first after the program, then what he typed meanwhile.
// Nothing happens without an open line.
void ReleasePortForProgram();
void ReopenPortAfterProgram();

// Whether StartRemote puts the caller on the door's standard input and output
// (the sysop's screen must then go elsewhere). Decided from the session and
// the PORTIX_PORT setting without opening anything.
bool CallerOnStandardStreams();

// Nothing more goes to standard error once it is found to be the caller's
// line (platform/standard_error.h): the same file as a descriptor the
// PORTIX_PORT setting names. Until the caller's record has been read that
// holds only for a socket, which a sysop's terminal never is; a terminal may
// be the sysop's own, trying the door by hand. Once the record names a
// remote caller, it holds for any file. Door start-up asks at its start and
// after reading the record; the line's opening adds its own descriptor.
void KeepStandardErrorOffCallersLine();

}  // namespace portix

#pragma once
// The caller's line: what a DOS door reached through the serial driver the BBS
// had loaded. One interface (send, receive, status with carrier, data-ready
// and transmit-empty, DTR, purge, break, open with a presence check, close)
// and the back ends chosen by the PORTIX_PORT setting:
//
//   stdio      the caller is on standard input and output (a terminal there is
//              put in raw mode and restored at Close)
//   fd:N       an inherited socket or terminal, raw
//   telnet:N   an inherited socket speaking telnet (platform/telnet_protocol.h:
//              IAC doubled in output, a bare CR sent as CR NUL until the
//              client takes binary, negotiation taken out of the input and
//              answered, CR NUL and CR LF read as CR; no compression)
//   serial     COM n as /dev/ttyS(n-1); any other text is a serial device path
//
// Sending never blocks on a dead line. Bytes wait in a transmit buffer of the
// port's own and are written without waiting whenever the line takes them;
// Send waits only while that buffer is full and the line is alive, and gives
// the caller up (carrier lost) when the line takes no byte for the stall
// limit, as WaitDrained does; so does every Status that finds output waiting
// which has not moved for the stall limit (a door waiting for a key while
// its caller reads nothing). Output that flows is gathered: PushGathered
// writes only once kSendGatherSize more bytes wait, so a long text leaves in
// large writes; Push, Status, every wait for the line and Close write
// whatever waits. Carrier is kept as last seen: it is lost when a look at the
// line (Look, Status) finds the input hung up or at its end, when a write
// fails, when DTR is dropped on a line without modem signals, or on a serial
// line when DCD drops. Receive and the per-byte send path make no system call
// for the carrier.
//
// Received bytes are taken in only while the receive buffer holds fewer than
// kReceiveBufferSize: the rest stays in the system's buffer, which fills and
// makes the caller's side wait, however fast he sends. The door holds a
// bounded amount of his bytes, and his line keeps its flow control.
//
// Waits (a full transmit buffer, WaitDrained, ReceiveWait) end early when a
// termination signal is pending (WakeFd), so the program's halt can proceed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct PortStatusBits {
  bool carrier = false;        // the caller is connected
  bool dataReady = false;      // a received byte is waiting
  bool transmitEmpty = false;  // everything sent has left the door
};

// Bytes PushGathered lets gather before it writes: the size of a large write.
// Each write of a caller's line costs the system (and the reader it wakes)
// about as much as copying a few KB, so the blocks are large.
inline constexpr std::size_t kSendGatherSize = 16384;
// Bytes the transmit buffer holds before Send waits for the line: twice a
// gathered block, so that a block gathers in full before the line is asked.
inline constexpr std::size_t kTransmitBufferSize = 2 * kSendGatherSize;
// Received bytes the port holds, taken in but not yet taken by the program:
// screens of keys, while a door takes one key at a time.
inline constexpr std::size_t kReceiveBufferSize = 4096;
// Answers of the line's protocol queued beyond the transmit buffer's size.
inline constexpr std::size_t kAnswerRoom = 1024;

class Port {
 public:
  virtual ~Port();
  Port(const Port&) = delete;
  Port& operator=(const Port&) = delete;

  // Queues bytes for the caller without writing them yet; dropped without
  // carrier. Waits for the line only when the buffer is over its size.
  void Queue(std::span<const std::uint8_t> bytes);
  // Writes what is queued as far as the line takes it now, without waiting.
  void Push();
  // Push, once at least kSendGatherSize bytes have been queued since the line
  // was last offered what waits (a line that took only part is not asked
  // again for every small addition); otherwise nothing.
  void PushGathered();
  // Queue and Push.
  void Send(std::span<const std::uint8_t> bytes) {
    Queue(bytes);
    Push();
  }

  // A received byte, when one is waiting (taken in by an earlier Status or
  // ReceiveWait); never makes a system call.
  std::optional<std::uint8_t> Receive();
  // Waits until a byte is received, carrier is gone or a termination signal is
  // pending; then Receive.
  std::optional<std::uint8_t> ReceiveWait();

  // One look at the line: writes what is queued, takes in received bytes,
  // notices a hang-up.
  PortStatusBits Status();
  // The look alone: takes in received bytes (while the receive buffer has
  // room) and notices a hang-up, writing nothing and asking nothing about the
  // output (one poll; on a modem line also DCD). A caller whose side has
  // closed is gone once what he sent is read, or at once when there is no
  // room to read it.
  void Look();
  // Carrier as last seen, without looking at the line.
  bool Carrier() const { return carrier_; }
  // A received byte waits (taken in by an earlier look).
  bool DataReady() const { return receiveHead_ < receive_.size(); }
  // The received bytes not yet taken by Receive, taken out of the port, and
  // put back in front of what another port received: the caller's keys the
  // line had taken in outlive the port that let the line go.
  std::vector<std::uint8_t> TakeReceived();
  void PutBackReceived(std::span<const std::uint8_t> bytes);

  // Counts that only grow: writes made to the line, and writes together with
  // waits for the line. The program's looks at the line while output flows
  // follow its pace by them: something changed when the line had to do.
  std::uint64_t Writes() const { return writes_; }
  std::uint64_t Activity() const { return writes_ + waits_; }

  // Waits while carrier is present and the transmit buffer (the port's and the
  // system's queue) is not empty.
  void WaitDrained();
  // One look of a wait for the output to drain that the program runs itself,
  // watching other things between looks (a display's end with its stop
  // keys): true while carrier is present and output is still on its way. The
  // stall limit counts from the wait's first look (first = true) or from the
  // last look at which the line had taken bytes: past it, carrier is lost, as
  // in WaitDrained.
  bool DrainPending(bool first);
  // Throws away output not yet written.
  void Purge();
  void SetBreak(bool on);
  void SetDtr(bool on);

  // Bytes the transmit buffer holds, with those of it already written that
  // it has not yet dropped (tests).
  std::size_t TransmitHeld() const { return transmit_.size(); }

  // The descriptor to poll for received bytes.
  int InputFd() const { return inFd_; }
  // A hang-up makes InputFd readable (a socket, a terminal, a pipe). A serial
  // line read with CLOCAL says nothing when the modem drops DCD: it must be
  // looked at now and then.
  virtual bool HangUpWakesPoll() const { return true; }

  // Writes what the line takes at once of what is queued, then restores the
  // line's modes; idempotent. The descriptors stay open: they belong to
  // whoever started the door.
  void Close();

  // The longest a wait for the line (for room in the transmit buffer, for the
  // output to drain) goes on while the line takes no byte, and the longest
  // output found waiting by Status may stay unmoved; then the caller is taken
  // for gone: carrier is lost. 0, the default: no limit.
  void SetStallLimitMs(std::int64_t ms) { stallLimitMs_ = ms; }
  // Called about once a second while a wait for the line goes on, so that the
  // program's own watch (its clock, its carrier check) keeps running. It may
  // end the program; it must not close or destroy the port. It is not called
  // again while it runs: a wait inside it waits without it, under the stall
  // limit that already runs.
  void SetWaitService(void (*service)()) { waitService_ = service; }

 protected:
  Port(int inFd, int outFd);

  // Back-end steps; the defaults suit a raw descriptor.
  virtual void Encode(std::span<const std::uint8_t> bytes);  // append to the transmit buffer
  virtual void FinishEncoding() {}  // before a write: append what Encode held back
  // Appends to the receive buffer what the bytes hold for the program: never
  // more bytes than given, so that the buffer keeps to its size.
  virtual void Decode(std::span<const std::uint8_t> bytes);
  virtual std::optional<bool> ModemCarrier() { return std::nullopt; }  // DCD when the line has it
  virtual std::size_t SystemQueued();  // bytes written but not yet sent by the system
  virtual void LowerDtr() {}
  virtual void RaiseDtr() {}
  virtual void SendBreakSignal(bool /*on*/) {}
  virtual void PurgeSystem() {}
  virtual void RestoreLine() {}

  void AppendTransmit(std::span<const std::uint8_t> bytes);
  void AppendReceive(std::span<const std::uint8_t> bytes);
  // One answer the line's protocol sends of its own (telnet negotiation),
  // queued as output but never waited for: dropped whole when the transmit
  // buffer holds more than its size and kAnswerRoom, so that a caller who
  // sends requests and reads nothing cannot grow the queue (he does not hear
  // the answers anyway).
  void QueueAnswer(std::span<const std::uint8_t> answer);
  void LoseCarrier();
  bool IsSocket() const { return isSocket_; }
  int OutputFd() const { return outFd_; }
  bool DtrLowered() const { return dtrLowered_; }

 private:
  class LineWait;

  // Takes in what the line has, as far as the receive buffer has room (and
  // a bounded amount at one look, however much decoding drops); false when
  // bytes may be left in the line.
  bool ReadAvailable();
  std::size_t Unread() const { return receive_.size() - receiveHead_; }
  // Status's watch of waiting output: the caller is gone when it has not
  // moved for the stall limit, counted from the look at which it was last
  // seen moving or first seen waiting.
  void WatchWaitingOutput(bool outputWaits);
  // Waits for room on the line up to timeoutMs (negative: no limit); false
  // when it will not come (hang-up, signal).
  bool WaitWritable(int timeoutMs);
  std::size_t Pending() const { return transmit_.size() - transmitHead_; }

  // The system's queue was found empty after the write count shown: it stays
  // empty until the next write, so it is not asked again before then.
  bool SystemQueueEmpty();
  bool systemQueueEmpty_ = false;
  std::uint64_t writesAtEmptyQueue_ = 0;
  std::size_t systemQueued_ = 0;  // as SystemQueueEmpty last found it

  int inFd_;
  int outFd_;
  bool isSocket_ = false;
  bool isTerminal_ = false;
  bool carrier_ = true;
  bool dtrLowered_ = false;
  bool closed_ = false;
  std::vector<std::uint8_t> transmit_;
  std::size_t transmitHead_ = 0;
  std::size_t offered_ = 0;  // bytes left queued by the last write (the line took no more)
  std::uint64_t writes_ = 0;
  std::uint64_t waits_ = 0;
  std::uint64_t bytesWritten_ = 0;
  std::vector<std::uint8_t> receive_;
  std::size_t receiveHead_ = 0;
  std::int64_t stallLimitMs_ = 0;
  void (*waitService_)() = nullptr;
  bool inWaitService_ = false;
  int lineWaits_ = 0;                // waits for the line in progress (nested through the service)
  std::size_t drainUnsent_ = 0;      // DrainPending: bytes on their way at the last look
  std::int64_t drainProgressMs_ = 0; // DrainPending: when the line last took bytes
  std::int64_t lastProgressMs_ = 0;  // when, during a wait, the line last took a byte
  // WatchWaitingOutput: whether output waited at the last Status, and then
  // what had been written and was in the system's queue, and since when it
  // has not moved.
  bool outputWaited_ = false;
  std::uint64_t watchedBytesWritten_ = 0;
  std::size_t watchedSystemQueued_ = 0;
  std::int64_t outputMovedMs_ = 0;
};

// Opens the line named by setting (PORTIX_PORT; empty means "stdio"). portIndex
// is the port number of the serial driver (0 for COM1), used by "serial".
// Empty result, with the reason in *error, when there is no such line.
std::unique_ptr<Port> OpenPort(std::string_view setting, int portIndex, std::string* error);

// The descriptors a setting puts the caller on, as far as the text tells
// (stdio: 0 and 1; fd:N and telnet:N: N; none for a device), without opening
// anything.
std::vector<int> PortSettingDescriptors(std::string_view setting);
// Whether those are standard input or output.
bool PortSettingUsesStandardStreams(std::string_view setting);

}  // namespace platform

#pragma once
// The back ends behind OpenPort, one file each; used only by port.cpp.

#include <memory>
#include <string>

#include "platform/port.h"

namespace platform {

// A raw descriptor pair (stdio, fd:N); a terminal is put in raw mode.
std::unique_ptr<Port> OpenDescriptorPort(int inFd, int outFd, std::string* error);
// A serial device through termios, carrier from DCD where the device has it.
std::unique_ptr<Port> OpenSerialPort(const std::string& device, std::string* error);
// A socket speaking telnet.
std::unique_ptr<Port> OpenTelnetPort(int fd, std::string* error);

}  // namespace platform

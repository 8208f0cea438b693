#pragma once
// Opening the two kinds of line the protocol runs on: a TCP connection to an ECR's IP address
// and a serial device. Each returns an open descriptor, or -1 with a message that says what
// went wrong in words an operator can act on.

#include "NetFrame.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace netproto {

// Only numeric addresses are taken: an ECR is configured by its IP address, and a name would
// need a lookup that can hang far longer than any of our time limits.
bool IsNumericAddress(std::string_view address);

// `stop`, when given, is asked at least every 200 ms while the connection is awaited; once it
// says so the attempt ends at once (-1, message "stopped").
int ConnectTcp(const std::string& address, std::uint16_t port, Deadline deadline, std::string& message,
               const std::function<bool()>& stop = {});
// A listening socket on the address; port 0 lets the system choose. boundPort receives the port.
int ListenTcp(const std::string& address, std::uint16_t port, std::uint16_t& boundPort, std::string& message);
void SetNoDelay(int fd);

// Opens the device raw, 8 data bits, no parity, one stop bit, no flow control.
int OpenSerial(const std::string& device, std::uint32_t baudRate, std::string& message);

}  // namespace netproto

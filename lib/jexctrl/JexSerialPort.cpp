/*
 * Maps serial port names to /dev/ttyS devices and back, with no shared state. JexSerialDevice
 * passes absolute paths through unchanged. It strips a COM prefix in any letter case and turns 1
 * to 256 into ttyS0 to ttyS255. JexComNameOfDevice reverses that. Both rely on ReadNumber, which
 * accepts only text that is digits throughout and within a limit.
 */
#include "JexSerialPort.h"

#include <charconv>

namespace {

constexpr std::string_view kSerialDevice = "/dev/ttyS";
constexpr unsigned kPorts = 256;

// A number written in decimal digits alone (from_chars takes no sign, so "-2" and "+2" are
// none); false for anything else or a number past `limit`.
bool ReadNumber(std::string_view digits, unsigned limit, unsigned& number)
{
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size() && number <= limit;
}

bool StartsWithCom(std::string_view port)
{
    return port.size() > 3 && (port[0] == 'C' || port[0] == 'c') && (port[1] == 'O' || port[1] == 'o') &&
           (port[2] == 'M' || port[2] == 'm');
}

}  // namespace

std::string JexSerialDevice(std::string_view port)
{
    if (!port.empty() && port.front() == '/')
        return std::string(port);
    if (StartsWithCom(port))
        port.remove_prefix(3);
    unsigned number = 0;
    // Zero is refused, so "COM0" and "0" give empty; "com10" becomes "10", then /dev/ttyS9.
    if (!ReadNumber(port, kPorts, number) || number == 0)
        return {};
    return std::string(kSerialDevice) + std::to_string(number - 1);
}

std::string JexComNameOfDevice(std::string_view device)
{
    unsigned number = 0;
    // The limit is 255, so /dev/ttyS256 gives empty; from_chars accepts leading zeros, so
    // "/dev/ttyS07" gives "COM8".
    if (!device.starts_with(kSerialDevice) || !ReadNumber(device.substr(kSerialDevice.size()), kPorts - 1, number))
        return {};
    return "COM" + std::to_string(number + 1);
}

#pragma once
// The one rule from a serial port's name to its device, for every program of the suite: "COMn"
// (letters in any case) or a bare "n", for n from 1 to 256, is /dev/ttyS<n-1>, so "COM1" is
// /dev/ttyS0 and "COM10" is /dev/ttyS9; a name that is an absolute path (a USB adapter, a
// pseudo-terminal) is used as it stands. Anything else ("COM0", "ttyS0", "COM1x", a relative
// path, nothing) names no device.

#include <string>
#include <string_view>

// The device of a port name; empty when the name names none.
std::string JexSerialDevice(std::string_view port);

// The reverse, for the devices the rule reaches: "/dev/ttyS0" is "COM1", "/dev/ttyS255" is
// "COM256"; empty for any other device.
std::string JexComNameOfDevice(std::string_view device);

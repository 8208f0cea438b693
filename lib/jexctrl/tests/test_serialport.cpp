// The one rule from a serial port's name to its device, and back.

#include "JexSerialPort.h"

#include <gtest/gtest.h>

TEST(SerialPort, NameToDevice)
{
    const struct {
        const char* port;
        const char* device;  // empty: no device
    } cases[] = {
        {"COM1", "/dev/ttyS0"},     {"com3", "/dev/ttyS2"},         {"Com9", "/dev/ttyS8"},
        {"COM10", "/dev/ttyS9"},    {"COM256", "/dev/ttyS255"},     {"1", "/dev/ttyS0"},
        {"12", "/dev/ttyS11"},      {"/dev/pts/7", "/dev/pts/7"},   {"/tmp/ttyPC", "/tmp/ttyPC"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"", ""},     {"0", ""},        {"COM", ""},      {"COM0", ""},    {"COM257", ""},
        {"ttyS0", ""}, {"../dev/ttyS0", ""}, {"COM1x", ""}, {"COM-2", ""}, {"COM+2", ""},
        {" COM1", ""}, {"COM99999999999", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JexSerialDevice(c.port), c.device) << '"' << c.port << '"';
}

TEST(SerialPort, DeviceToName)
{
    const struct {
        const char* device;
        const char* name;  // empty: no COM name stands for it
    } cases[] = {
        {"/dev/ttyS0", "COM1"}, {"/dev/ttyS9", "COM10"}, {"/dev/ttyS255", "COM256"},
        {"/dev/ttyS256", ""},   {"/dev/ttyS", ""},       {"/dev/ttyUSB0", ""},
        {"/dev/ttyS1a", ""},    {"/dev/ttyS99999999999", ""}, {"ttyS0", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JexComNameOfDevice(c.device), c.name) << c.device;
    // Every name the rule knows comes back from its device.
    for (int n = 1; n <= 256; ++n)
        EXPECT_EQ(JexComNameOfDevice(JexSerialDevice("COM" + std::to_string(n))), "COM" + std::to_string(n));
}

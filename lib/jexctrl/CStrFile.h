#pragma once
// A binary-mode file that also reads text lines and whole contents, for the readers of the
// suite's ECR files.

#include "CFile.h"

#include <cstddef>

class CStrFile : public CFile {
public:
    // Reads the next line into buffer (size n, n >= 2) and ends it with a single line feed
    // (a CR LF line end becomes one line feed). A line longer than n - 2 characters comes back
    // in pieces, each ended with a line feed; no character is lost. Null at the end of the file.
    virtual char* ReadString(char* buffer, std::size_t n);

    // Reads up to the file's length from the current position into buffer, at most
    // bufferSize - 1 bytes, and puts a NUL after what was read.
    virtual void ReadBuff(char* buffer, std::size_t bufferSize);

    // Writes the bytes; false when the write fails.
    virtual bool WriteBuff(const void* data, std::size_t length);

    const char* GetRuntimeClassName() const override { return "CStrFile"; }
};

/*
 * Builds line and whole-buffer reading on CFile's byte reads: ReadString assembles each line with
 * ReadByte and PeekByte, and ReadBuff does one read into a NUL-ended buffer.
 */
#include "CStrFile.h"

char* CStrFile::ReadString(char* buffer, std::size_t n)
{
    if (!buffer || n < 2 || !IsOpen())
        return nullptr;
    std::size_t stored = 0;
    bool lineFeed = false;
    // Stopping at n - 2 leaves room for the appended line feed and NUL; with n = 5, three
    // characters fit.
    while (stored < n - 2) {
        int c = ReadByte();
        if (c < 0)
            break;
        if (c == '\n') {
            lineFeed = true;
            break;
        }
        buffer[stored++] = char(c);
    }
    // A CR LF split by the buffer's end still counts as one line end.
    if (!lineFeed && stored > 0 && buffer[stored - 1] == '\r' && PeekByte() == '\n') {
        ReadByte();
        lineFeed = true;
    }
    // An empty line still returns a lone line feed; only end of file with nothing read gives null.
    if (stored == 0 && !lineFeed)
        return nullptr;
    if (lineFeed && stored > 0 && buffer[stored - 1] == '\r')
        --stored;
    buffer[stored++] = '\n';
    buffer[stored] = '\0';
    return buffer;
}

void CStrFile::ReadBuff(char* buffer, std::size_t bufferSize)
{
    if (!buffer || bufferSize == 0)
        return;
    std::int64_t length = GetLength();
    std::size_t want = length > 0 ? std::size_t(length) : 0;
    if (want > bufferSize - 1)
        want = bufferSize - 1;
    std::size_t got = Read(buffer, want);
    buffer[got] = '\0';
}

bool CStrFile::WriteBuff(const void* data, std::size_t length)
{
    return Write(data, length);
}

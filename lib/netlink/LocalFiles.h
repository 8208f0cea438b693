#pragma once
// The PC's own files of a transfer. A file to send must be a regular file; a received file is
// written beside its final path under a temporary name and takes that path only when it is
// whole and on the disk, so an older file of that name survives any failed transfer.

#include "proto/CSafeFolder.h"

#include <string>

// A regular file opened for reading; -1 and a message otherwise.
int OpenLocalForSend(const std::string& path, std::string& message);

class CLocalTarget {
public:
    bool Begin(const std::string& path, std::string& message);
    netproto::CAtomicWriter& Writer() { return m_writer; }
    bool Commit(std::string& message) { return m_writer.Commit(true, message); }

private:
    netproto::CSafeFolder m_folder;
    netproto::CAtomicWriter m_writer;
};

#pragma once
// The boxes of the conversion and send commands, each with its exact words, caption, icon and
// buttons, in one table.

#include "CGmsgMsgBox.h"

inline constexpr const char* kGmsgTitle = "GMSG_TOOL";

enum class GmsgMsg {
    NoModulePath,       // own program folder not available
    NoDefinition,       // "FILE969.HAD" missing or not 168 bytes
    NoBitmap,           // no bitmap path
    LibraryNotLoaded,
    EntryNotFound,
    LibraryFailed,      // negative result
    TmpOpenError,
    TmpReadError,
    RacWriteError,
    ComOpenError,
    NoRacSelected,
    NoBmpSelected,
    NormalEnd,
    BreakEnd,
    ErrorEnd,
};

GmsgBox GmsgMessage(GmsgMsg message);

// The confirmation before a send: the file's full path, OK and Cancel.
GmsgBox GmsgConfirmSend(const QString& path);

#pragma once
// The communication library's entry, loaded by name from the program folder and called once
// per transfer. The command names a list file of the files to move and the line to move them
// on; see CNetCommand.h and CNetListFile.h for their forms.

#ifdef __cplusplus
extern "C" {
#endif

// 0 when every listed file was moved; otherwise one of the NETLINK_E_ values. The command text
// is only read. The reason of a failure is written to standard error, one line per problem,
// and kept for NetlinkLastMessage.
int InitNETLINK(char* command, int reserved);

// The messages of the last call on this thread ("" after a success); valid until the next call.
const char* NetlinkLastMessage(void);

// Where a call stands, for a caller that shows the operator a transfer's progress.
typedef struct NetlinkProgress {
    int fileIndex;          // position of the file in the list file, from 0
    int fileCount;          // files in the list file
    const char* localPath;  // the PC's file being moved (valid during the callback only)
    long long bytesDone;    // bytes of that file moved so far; -1 when the line cannot tell
    long long bytesTotal;   // the file's size; -1 while it is not known
} NetlinkProgress;

// Called on the thread that runs InitNETLINK: when a file starts, as its bytes move, and at
// least every 200 ms while the call waits on the line. A non-zero result stops the call: the
// file in progress is dropped (no part of it is left under its name, an older file of that name
// stays as it was), no further file is moved, and InitNETLINK returns NETLINK_E_STOPPED.
typedef int (*NetlinkProgressCallback)(const NetlinkProgress* progress, void* context);

// Sets the callback (and the context handed to it) for the calls of this thread; a null
// callback, the default, reports nothing. A caller that never sets it sees no change.
void SetNETLINKProgress(NetlinkProgressCallback callback, void* context);

#ifdef __cplusplus
}
#endif

enum {
    NETLINK_OK = 0,
    NETLINK_E_COMMAND = 1,   // the command was refused
    NETLINK_E_LIST = 2,      // the list file is missing or has a line we cannot read
    NETLINK_E_SETTINGS = 3,  // the profile lacks what the line needs
    NETLINK_E_LINE = 4,      // the line could not be opened, or was lost during the transfer
    NETLINK_E_FILES = 5,     // the line worked but one or more files were not moved
    NETLINK_E_INTERNAL = 6,
    NETLINK_E_STOPPED = 7,   // the caller's progress callback asked to stop
};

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
};

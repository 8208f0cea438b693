// A library by the communication library's name that lacks its entry.
extern "C" __attribute__((visibility("default"))) int NotTheEntry(char*, int) { return 0; }

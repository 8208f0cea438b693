#pragma once
// The journal conversion library (libJexJrnXl.so): one entry, JrnXl, that turns a binary
// journal data file into a readable text journal. It writes the text journal whole or not at
// all: a conversion that fails leaves no file of that name behind and an older one as it was.

extern "C" {

// data: the journal data file; journal: the text journal to make; profile: the branch's model
// profile (its name heads the journal). Each a zero-terminated path of at most 259 bytes.
// 0 when the text journal was made.
int JrnXl(const char* data, const char* journal, const char* profile);

}

// Results of JrnXl other than 0.
enum JrnXlResult : int {
    JRNXL_OK = 0,
    JRNXL_BAD_ARGUMENT = 1,  // a path missing or longer than 259 bytes
    JRNXL_NO_DATA = 2,       // the data file cannot be read (or is larger than a journal can be)
    JRNXL_DAMAGED = 3,       // the data file is not a journal, or a damaged one
    JRNXL_NO_WRITE = 4,      // the text journal cannot be written
};

using JrnXlEntry = int (*)(const char*, const char*, const char*);

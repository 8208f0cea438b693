#pragma once
// Record texts with bytes above 0x7F, each under a code page that shows it, for the tests of the
// screens that show a record's text and write it back: OK without an edit must give back the
// very bytes that were shown.

#include "JexDisplayText.h"

#include <QByteArray>

#include <string>
#include <vector>

struct RecordTextCase {
    const char* codePage;  // empty: Latin-1
    std::string bytes;
};

inline std::vector<RecordTextCase> RecordTextCases()
{
    return {
        {"", "CAF\xC9 cr\xE8me"},            // Latin-1: one character a byte
        {"", "\xA3" "5 \xE9t\xE9 \xFF"},     // a pound sign, accents and the last byte
        {"Shift_JIS", "\x83\x65\x83\x58\x83\x67"},  // three two-byte characters
        {"Shift_JIS", "AB\x81"},              // a lead byte without its second byte
    };
}

// Chooses a case's code page for as long as it lives; false from Chosen() when the toolkit has no
// converter for it (the case is then skipped).
class RecordTextCodePage {
public:
    explicit RecordTextCodePage(const char* name) : m_saved(JexDisplayCodePage()), m_chosen(JexSetDisplayCodePage(name)) {}
    ~RecordTextCodePage() { JexSetDisplayCodePage(m_saved); }
    RecordTextCodePage(const RecordTextCodePage&) = delete;
    RecordTextCodePage& operator=(const RecordTextCodePage&) = delete;
    bool Chosen() const { return m_chosen; }

private:
    QByteArray m_saved;
    bool m_chosen;
};

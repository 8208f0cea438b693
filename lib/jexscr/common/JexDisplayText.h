#pragma once
// The one place where the suite's text (bytes, as files hold them) turns into what a screen
// shows and back. Files are never re-encoded: a text read from a file, shown, left alone and
// written back comes out byte for byte as it went in.
//
// The code page is Latin-1, where every byte is one character, unless the locale's character
// set (LC_ALL, else LC_CTYPE, else LANG: "ja_JP.SJIS") names another 8-bit or two-byte code
// page. A UTF-8 locale says nothing about the code page the ECRs write, so it keeps Latin-1.
// A text that the code page cannot read (a stray byte of another code page) is shown with each
// byte above 0x7F (and any control code the code page would not give back as it was) as a
// character of its own in U+DC00 to U+DCFF, which turns back into the same byte; the text then
// looks wrong on screen but is never damaged.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

QString JexToDisplay(std::string_view bytes);

// The bytes of a shown text. A character the code page has no bytes for becomes '?' and *ok
// (when given) is set to false, so that a screen can refuse the entry instead of saving it.
std::string JexFromDisplay(const QString& text, bool* ok = nullptr);

// The code page in use ("ISO-8859-1" for Latin-1).
QByteArray JexDisplayCodePage();

// Chooses the code page by name; an empty name means Latin-1. False, and the code page stays
// as it was, when the name is not one the toolkit can convert. A program chooses before it
// starts any thread that shows text; the conversions themselves may run on any thread.
bool JexSetDisplayCodePage(const QByteArray& name);

// The code page the locale asks for, as described above.
QByteArray JexLocaleCodePage();

// The longest start of bytes, at most capacity bytes, that does not end inside a character of
// the code page: where a fixed-size field must cut a text, it cuts between characters.
std::size_t JexCutLength(std::string_view bytes, std::size_t capacity);

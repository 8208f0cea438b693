/*
 * Parses a command line. It takes a leading list-file path, then options, each a blank followed by
 * "-" and a letter. The list file and -d may be quoted; every other option takes the text up to
 * the next option, trimmed. Each letter may appear once, and -l and -d are required. Any failure
 * sets message and returns false.
 */
#include "CNetCommand.h"

#include <charconv>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Where the next option starts: a blank, more blanks, then "-" and a letter; npos for none.
std::size_t NextOption(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!IsBlank(text[i]))
            continue;
        std::size_t j = i;
        while (j < text.size() && IsBlank(text[j]))
            ++j;
        if (j + 1 < text.size() && text[j] == '-' && IsAsciiLetter(text[j + 1]))
            return i;
        // Moves i to the last blank, so the loop's ++i continues after the run.
        i = j - 1;
    }
    return std::string_view::npos;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A value that may be quoted: the quotes go, a quoted value ends at its closing quote, which
// must stand before a blank or the end. `end` is where parsing goes on.
bool PathValue(std::string_view text, std::size_t from, std::string& value, std::size_t& end, std::string& message,
               const char* what) {
    // A quoted value may contain blanks and " -x", but it cannot contain a quotation mark.
    if (from < text.size() && text[from] == '"') {
        const std::size_t close = text.find('"', from + 1);
        if (close == std::string_view::npos) {
            message = std::string(what) + ": quotation mark not closed";
            return false;
        }
        if (close + 1 < text.size() && !IsBlank(text[close + 1])) {
            message = std::string(what) + ": text after the closing quotation mark";
            return false;
        }
        // Empty quotes give an empty value, which is refused below as missing.
        value = text.substr(from + 1, close - from - 1);
        end = close + 1;
    } else {
        // An unquoted value runs to the next option and may hold inner blanks: "My Docs/a.lst -lc"
        // gives "My Docs/a.lst".
        end = NextOption(text, from);
        value = TrimRight(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos)
            end = text.size();
    }
    if (value.empty()) {
        message = std::string(what) + " missing";
        return false;
    }
    return true;
}

bool LineKind(std::string_view letter, NetLineKind& kind) {
    // Exactly one letter is accepted; "-lff" or a bare "-l" is refused.
    if (letter.size() != 1)
        return false;
    switch (letter[0]) {
    case 'o': kind = NetLineKind::Online; return true;
    case 'i': kind = NetLineKind::Inline; return true;
    case 'f': kind = NetLineKind::Ftp; return true;
    case 'c': kind = NetLineKind::CfCard; return true;
    case 's': kind = NetLineKind::Standard; return true;
    default: return false;
    }
}

}  // namespace

bool CNetCommand::Parse(std::string_view text, CNetCommand& command, std::string& message) {
    // Reset first; on failure, command keeps only the fields parsed so far.
    command = CNetCommand{};
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    if (pos == text.size()) {
        message = "empty command";
        return false;
    }
    // A leading hyphen would read as an option, so an unquoted list file cannot start with '-'.
    if (text[pos] == '-') {
        message = "command does not begin with the list file";
        return false;
    }
    // pos is both the start and the out-parameter, so it moves past the value.
    if (!PathValue(text, pos, command.listPath, pos, message, "list file"))
        return false;
    bool seenLine = false;
    std::string seen;
    for (;;) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos == text.size())
            break;
        // Unquoted values swallow all text up to the next option, so this fires after a quoted
        // value, as in -d "p" junk.
        if (text[pos] != '-' || pos + 1 >= text.size() || !IsAsciiLetter(text[pos + 1])) {
            message = "unexpected text in command: \"" + std::string(text.substr(pos)) + "\"";
            return false;
        }
        const char option = text[pos + 1];
        // Letters are kept as given, so -t and -T count as different options.
        if (seen.find(option) != std::string::npos) {
            message = std::string("option -") + option + " given twice";
            return false;
        }
        seen += option;
        const std::size_t valueAt = pos + 2;
        if (option == 'd') {
            if (!PathValue(text, valueAt, command.profilePath, pos, message, "profile path (-d)"))
                return false;
            continue;
        }
        // Every option but -d takes the rest up to the next option, unquoted, trimmed and possibly
        // empty.
        std::size_t end = NextOption(text, valueAt);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view value = TrimRight(text.substr(valueAt, end - valueAt));
        pos = end;
        switch (option) {
        case 'l':
            if (!LineKind(value, command.line)) {
                message = "unknown line -l" + std::string(value);
                return false;
            }
            seenLine = true;
            break;
        case 't': {
            unsigned number = 0;
            const auto [stop, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
            // from_chars must consume the whole value: "12a" and "1 2" stop early, "65536" is
            // above the range, and "0" is below 1.
            if (value.empty() || ec != std::errc() || stop != value.data() + value.size() || number < 1 ||
                number > 65535) {
                message = "ECR number -t" + std::string(value) + " is not a number from 1 to 65535";
                return false;
            }
            command.ecrNo = std::uint16_t(number);
            break;
        }
        // Login and password may be empty, as with -n alone.
        case 'n': command.loginName = std::string(value); break;
        case 'p': command.password = std::string(value); break;
        case 'i':
        case 'T':
            if (!value.empty()) {
                message = std::string("option -") + option + " takes no value";
                return false;
            }
            (option == 'i' ? command.initialize : command.textFiles) = true;
            break;
        default:
            message = std::string("unknown option -") + option;
            return false;
        }
    }
    // These are checked only once all the text is parsed, -l before -d, so a command lacking both
    // reports the missing line.
    if (!seenLine) {
        message = "no line given (-l)";
        return false;
    }
    if (command.profilePath.empty()) {
        message = "no profile given (-d)";
        return false;
    }
    return true;
}

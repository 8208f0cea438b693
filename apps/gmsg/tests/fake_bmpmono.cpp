// A logo conversion library for the tests of the graphic message sender: it converts nothing,
// but writes a data file the tests can predict, keeps the arguments of every call and returns
// what the test asks for.
//
//   JEX_FAKE_BMPMONO_LOG     file to which each call appends one line: the seven arguments,
//                            separated by '|'
//   JEX_FAKE_BMPMONO_RESULT  the result (default 0)
//   JEX_FAKE_BMPMONO_DATA    picture bytes written after the header (default 18816); negative:
//                            no file is written at all
//
// The data file is the definition file's 168 bytes followed by the picture bytes; picture byte k
// is (k + the bitmap file's size) modulo 256, so that a package shows which bitmap it came from.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int BmpMono(char* bitmap, char* output, char* definition,
                                                               int zero, int width, int height, int type)
{
    if (const char* log = std::getenv("JEX_FAKE_BMPMONO_LOG")) {
        std::ofstream line(log, std::ios::app);
        line << bitmap << '|' << output << '|' << definition << '|' << zero << '|' << width << '|' << height
             << '|' << type << '\n';
    }
    const long dataBytes = EnvNumber("JEX_FAKE_BMPMONO_DATA", 18816);
    if (dataBytes >= 0) {
        std::ifstream def(definition, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(def)), std::istreambuf_iterator<char>());
        std::ifstream source(bitmap, std::ios::binary | std::ios::ate);
        const long seed = source ? long(source.tellg()) : 0;
        for (long k = 0; k < dataBytes; ++k)
            bytes.push_back(char((k + seed) & 0xFF));
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    return int(EnvNumber("JEX_FAKE_BMPMONO_RESULT", 0));
}

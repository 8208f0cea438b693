#pragma once
// CRegLogDump: the analyzer as a program. It identifies the ECR file named on the command
// line, writes its report beside it (or into the folder given with -o), and says on the
// console where the report went or what went wrong.

#include "CFileStore.h"
#include "CCsvRowWriter.h"

#include <ostream>
#include <span>
#include <string>

class CRegLogDump {
public:
    // Longest input name the program takes.
    static constexpr std::size_t kMaxName = 259;

    CRegLogDump(CFileStore& files, std::ostream& console) : m_files(files), m_console(console) {}

    // args: the command line after the program name. Returns the exit code: 0 when the
    // report was written, 1 otherwise.
    [[nodiscard]] int Run(std::span<const std::string> args);

private:
    int RunCsv(const std::string& input, const std::string& output, ECsvReport report, bool raw);
    int RunSettingsDump(const std::string& input, const std::string& base);
    std::unique_ptr<CByteSink> Create(const std::string& input, const std::string& output);
    bool Finish(CByteSink& sink, const std::string& output);

    CFileStore& m_files;
    std::ostream& m_console;
};

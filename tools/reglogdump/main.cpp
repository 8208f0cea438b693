// RegLogDump: writes readable reports of an ECR log or settings file.
#include "CDiskStore.h"
#include "CRegLogDump.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    CDiskStore files;
    CRegLogDump program(files, std::cout, std::cerr);
    const int exitCode = program.Run(args);
    std::cout.flush();
    return exitCode;
}

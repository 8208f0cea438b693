#pragma once
// Runs the registered benchmarks and prints, for each pair registered here, the ratio of a
// measured case to its baseline together with the allowed limit.

#include <string>

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit);
int JexBenchMain(int argc, char** argv);

// The files a benchmark works on: a fresh folder under /tmp, and a file written whole (its
// folders made first). Both end the program when they cannot be had: no figure is better than
// one measured on a half-made installation.
std::string JexBenchTempFolder();
void JexBenchWriteFile(const std::string& path, const std::string& bytes);

#pragma once
// Runs the registered benchmarks and prints, for each pair registered here, the ratio of a
// measured case to its baseline together with the allowed limit.

#include <string>

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit);
int JexBenchMain(int argc, char** argv);

#pragma once
// Runs the registered benchmarks and prints, for each pair registered here, the ratio of a
// measured case to its baseline together with the allowed limit. A pair fails the run when its
// ratio is over the limit, and also when either side has no figure: a case that stopped with an
// error (a wrong answer, a failed conversion) or that did not run at all.

#include <string>

void JexBenchRatio(const std::string& name, const std::string& baseline, double limit);
int JexBenchMain(int argc, char** argv);

// One line of the form every benchmark of the suite prints and the benchmark script reads:
//   RATIO <work> / <baseline> = <ratio> (limit <limit>) ok|OVER [<ours> / <peer>]
// Returns whether the ratio is within the limit. For figures that are not times (a heap peak
// against a file's size) the two sides are given as text.
bool JexBenchReport(const std::string& work, const std::string& baseline, double ratio, double limit,
                    const std::string& ours, const std::string& peer);

// The files a benchmark works on: a fresh folder under /tmp, and a file written whole (its
// folders made first). Both end the program when they cannot be had: no figure is better than
// one measured on a half-made installation.
std::string JexBenchTempFolder();
void JexBenchWriteFile(const std::string& path, const std::string& bytes);

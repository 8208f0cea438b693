#pragma once
// Journal files the simulator hands out: with --journal MACHINE:YYYYMMDD it keeps the journal
// data file an ECR of that machine number writes for that day ("FILE0058P.DAT", a day of
// receipts), so that a journal collection runs end to end.

#include <string>

// Writes the journal data file into the simulator's folder; false with a message for a spec
// that is not MACHINE:YYYYMMDD (machine 0 to 99) or a file that cannot be written.
bool EcrSimWriteJournal(const std::string& folder, const std::string& spec, std::string& message);

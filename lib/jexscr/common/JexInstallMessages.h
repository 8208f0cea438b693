#pragma once
// What a program adds to its message when it cannot find what it works on: the places it looked
// in for an installation, or, in an installation, why the current branch's profile is missing.
// The message itself keeps its own words; these go on the line below it.

#include "JexInstallation.h"

#include <QString>

// "No installation (a folder holding Base.ini) was found." and every place looked in.
QString JexLookedInDetail(const JexInstallLookup& lookup);

// Why the current branch has no profile in the installation found (no branch chosen, a branch
// no longer in the branch list, the profile file missing), or the places looked in when no
// installation was found.
QString JexProfileMissingDetail(const JexInstallLookup& lookup);

/*
 * Builds the translated detail lines shown below a message when no installation or no branch
 * profile is found. The lookup's recorded places become one line each, and the profile case tests
 * its causes in order: no installation, no current branch, no profile path, then the missing
 * profile file.
 */
#include "JexInstallMessages.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "JexDisplayText.h"

#include <QCoreApplication>

namespace {

// The texts' context in the translations.
struct JexInstallMessages {
    // Gives tr() the context JexInstallMessages, under which these texts are looked up in the
    // translations.
    Q_DECLARE_TR_FUNCTIONS(JexInstallMessages)
};

QString PlaceText(const JexInstallPlace& place)
{
    const QString path = JexToDisplay(place.path);
    switch (place.kind) {
    case JexInstallPlaceKind::FileFolder:
        return JexInstallMessages::tr("the file's folder %1 and the folders above it").arg(path);
    case JexInstallPlaceKind::CurrentFolder:
        return JexInstallMessages::tr("the current folder %1").arg(path);
    case JexInstallPlaceKind::ProgramFolder:
        return JexInstallMessages::tr("the program folder %1").arg(path);
    case JexInstallPlaceKind::Recorded:
        return JexInstallMessages::tr("the installation the launcher used last, %1").arg(path);
    }
    // Reached only for a kind outside the listed cases, which then shows as its bare path.
    return path;
}

} // namespace

QString JexLookedInDetail(const JexInstallLookup& lookup)
{
    QString text =
        JexInstallMessages::tr("No installation (a folder holding Base.ini) was found. Looked in:");
    for (const JexInstallPlace& place : lookup.looked)
        text += QStringLiteral("\n  ") + PlaceText(place);
    return text;
}

QString JexProfileMissingDetail(const JexInstallLookup& lookup)
{
    // An empty folder means the lookup found nothing, so the places looked in are the whole
    // answer.
    if (lookup.folder.empty())
        return JexLookedInDetail(lookup);
    const QString installation = JexToDisplay(lookup.folder);
    std::string branch, model;
    CDefScrInfo screens;
    screens.GetCurrBrnAndECR({}, branch, model);
    if (branch.empty())
        return JexInstallMessages::tr("No current branch is chosen in the installation %1 (%2).")
            .arg(installation, JexToDisplay(screens.GetScrDefPath()));
    // An empty profile path is reported as a branch that the branch list no longer holds.
    const std::string profile = CCutilProfile().GetProfilePath();
    if (profile.empty())
        return JexInstallMessages::tr("The current branch \"%1\" is not in the branch list of the installation %2.")
            .arg(JexToDisplay(branch), installation);
    return JexInstallMessages::tr("The profile of the current branch \"%1\" is missing:\n%2")
        .arg(JexToDisplay(branch), JexToDisplay(profile));
}

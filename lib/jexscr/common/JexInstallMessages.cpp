#include "JexInstallMessages.h"

#include "CCutilProfile.h"
#include "CDefScrInfo.h"
#include "JexDisplayText.h"

#include <QCoreApplication>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("JexInstallMessages", text);
}

QString PlaceText(const JexInstallPlace& place)
{
    const QString path = JexToDisplay(place.path);
    switch (place.kind) {
    case JexInstallPlaceKind::FileFolder:
        return Tr("the file's folder %1 and the folders above it").arg(path);
    case JexInstallPlaceKind::CurrentFolder:
        return Tr("the current folder %1").arg(path);
    case JexInstallPlaceKind::ProgramFolder:
        return Tr("the program folder %1").arg(path);
    case JexInstallPlaceKind::Recorded:
        return Tr("the installation the launcher used last, %1").arg(path);
    }
    return path;
}

} // namespace

QString JexLookedInDetail(const JexInstallLookup& lookup)
{
    QString text = Tr("No installation (a folder holding Base.ini) was found. Looked in:");
    for (const JexInstallPlace& place : lookup.looked)
        text += QStringLiteral("\n  ") + PlaceText(place);
    return text;
}

QString JexProfileMissingDetail(const JexInstallLookup& lookup)
{
    if (lookup.folder.empty())
        return JexLookedInDetail(lookup);
    const QString installation = JexToDisplay(lookup.folder);
    std::string branch, model;
    CDefScrInfo screens;
    screens.GetCurrBrnAndECR({}, branch, model);
    if (branch.empty())
        return Tr("No current branch is chosen in the installation %1 (%2).")
            .arg(installation, JexToDisplay(screens.GetScrDefPath()));
    const std::string profile = CCutilProfile().GetProfilePath();
    if (profile.empty())
        return Tr("The current branch \"%1\" is not in the branch list of the installation %2.")
            .arg(JexToDisplay(branch), installation);
    return Tr("The profile of the current branch \"%1\" is missing:\n%2").arg(JexToDisplay(branch), JexToDisplay(profile));
}

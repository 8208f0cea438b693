/*
 * Opening a bitmap resets the document to that one picture, records its path, base name and file
 * name, then converts and packs it in the program folder. The package path changes only when the
 * conversion reports one, so a failed conversion keeps the earlier path. The returned messages are
 * for the frame to show.
 */
#include "CGMSG_TOOLDoc.h"

#include "GmsgConvert.h"

#include <QFile>
#include <QFileInfo>

CGMSG_TOOLDoc::CGMSG_TOOLDoc(std::filesystem::path programFolder)
    : m_programFolder(std::move(programFolder))
{
}

std::vector<GmsgMsg> CGMSG_TOOLDoc::OnOpenDocument(const QString& path)
{
    // The list is cleared and always ends up holding exactly one logo, even when the file is not a
    // readable bitmap.
    m_logos.clear();
    const QFileInfo info(path);
    m_bitmapPath = info.absoluteFilePath();
    m_bitmapName = info.completeBaseName();
    m_fileName = info.fileName();
    m_logos.push_back(CG_Logo::Load(m_bitmapPath, m_bitmapName));

    const GmsgConversion result =
        GmsgConvertAndPack(m_programFolder, std::filesystem::path(QFile::encodeName(m_bitmapPath).toStdString()),
                           QFile::encodeName(m_bitmapName).toStdString());
    if (result.racPath)
        m_convertedRacPath = *result.racPath;
    return result.messages;
}

QString CGMSG_TOOLDoc::Title() const
{
    return m_fileName.isEmpty() ? QStringLiteral("Untitled") : m_fileName;
}

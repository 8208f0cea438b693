#pragma once
// The document of the graphic message sender: the bitmap last opened and the RAC package made
// from it. Opening a bitmap replaces the shown picture and converts and packs it at once; the
// path of the last package written stays until another one is written. The document is never
// modified in the editing sense and has no saved form.

#include "CG_Logo.h"
#include "GmsgMessages.h"

#include <QString>

#include <filesystem>
#include <vector>

class CGMSG_TOOLDoc {
public:
    // programFolder: the folder of the program's own file, which holds the working files; empty
    // when it could not be found.
    explicit CGMSG_TOOLDoc(std::filesystem::path programFolder);

    // Loads the bitmap at path and runs the conversion and packing; returns the boxes to show.
    std::vector<GmsgMsg> OnOpenDocument(const QString& path);

    const std::vector<CG_Logo>& Logos() const { return m_logos; }
    const QString& BitmapPath() const { return m_bitmapPath; }
    const QString& BitmapName() const { return m_bitmapName; }
    const std::filesystem::path& ProgramFolder() const { return m_programFolder; }
    // The package last written; empty until a conversion has written one.
    const std::filesystem::path& ConvertedRacPath() const { return m_convertedRacPath; }
    // The name the window's title shows: the bitmap's file name, "Untitled" before any.
    QString Title() const;

private:
    std::filesystem::path m_programFolder;
    std::vector<CG_Logo> m_logos;
    QString m_bitmapPath;
    QString m_bitmapName;
    QString m_fileName;
    std::filesystem::path m_convertedRacPath;
};

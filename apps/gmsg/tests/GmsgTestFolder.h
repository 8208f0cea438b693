#pragma once
// A program folder of the graphic message sender for one test: the logo definition beside it,
// the test conversion library under the real library's name (or none), a bitmap to convert,
// and a log of the library's calls.

#include "GmsgConvert.h"
#include "RacFile.h"

#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CGmsgTestFolder {
public:
    using Bytes = std::vector<std::uint8_t>;

    enum class Library { Converting, WithoutEntry, None };

    explicit CGmsgTestFolder(Library library = Library::Converting)
    {
        std::filesystem::copy_file(std::filesystem::path(JEX_GMSG_SOURCE_DIR) / kGmsgDefinitionFile,
                                   Path(kGmsgDefinitionFile));
        if (library != Library::None)
            std::filesystem::copy_file(library == Library::Converting ? JEX_FAKE_BMPMONO : JEX_FAKE_BMPMONO_NOENTRY,
                                       Path(kGmsgLibraryFile));
        qputenv("JEX_FAKE_BMPMONO_LOG", QByteArray::fromStdString(Path("calls.log").string()));
        qunsetenv("JEX_FAKE_BMPMONO_RESULT");
        qunsetenv("JEX_FAKE_BMPMONO_DATA");
        std::filesystem::create_directory(Path("pictures"));
    }
    ~CGmsgTestFolder()
    {
        qunsetenv("JEX_FAKE_BMPMONO_LOG");
        qunsetenv("JEX_FAKE_BMPMONO_RESULT");
        qunsetenv("JEX_FAKE_BMPMONO_DATA");
    }

    std::filesystem::path Folder() const { return m_dir.path().toStdString(); }
    std::filesystem::path Path(const std::string& name) const { return Folder() / name; }

    // A bitmap of the given size in bytes (its content does not matter to the test library).
    std::filesystem::path Bitmap(const std::string& name, std::size_t size) const
    {
        const std::filesystem::path path = Path("pictures") / name;
        Write(path, Bytes(size, 0x42));
        return path;
    }

    static void Write(const std::filesystem::path& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The library's calls so far, one line each.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> lines;
        std::ifstream in(Path("calls.log"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The package the test library's output for a bitmap of that size becomes.
    static Bytes ExpectedPackage(std::size_t bitmapSize, std::size_t pictureBytes = 18816)
    {
        const auto header = RacHeader();
        Bytes bytes(header.begin(), header.end());
        for (std::size_t k = 0; k < pictureBytes; ++k)
            bytes.push_back(std::uint8_t((k + bitmapSize) & 0xFF));
        return bytes;
    }

private:
    QTemporaryDir m_dir;
};


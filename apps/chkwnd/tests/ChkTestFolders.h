/*
 * Gives each test a fresh temporary root that holds the five branch folders, and removes it
 * afterwards. Helpers write and read files as raw bytes and make solid-colour BMP files.
 * RecordingPrompt takes the place of the model's prompt: it stores every message and question as
 * text, and it answers questions from a queue that the test fills before the call.
 */
#pragma once
// A branch's folders in a temporary folder, and a prompt that records what the model says and
// answers its questions from a list, for the model and designer tests.

#include "CChkWndModel.h"
#include "ChkFileIo.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class RecordingPrompt : public ChkWnd::IChkWndPrompt {
public:
    void Message(ChkWnd::MsgKind, const std::string& text, const std::string& caption) override
    {
        // A message with a caption is recorded as "caption: text", the form the model tests
        // compare against.
        messages.push_back(caption.empty() ? text : caption + ": " + text);
    }
    bool Ask(const std::string& text) override
    {
        questions.push_back(text);
        // Once the queued answers run out, every question is answered no.
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};

class ChkFolderTest : public ::testing::Test {
protected:
    ChkFolderTest()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "chkwnd.XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the pattern buffer in place, so pattern then names the
        // created folder; a failure aborts the whole test program.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_root = pattern;
        // The folders are given in member order: bin, then the work folder as temp, then PROGRAM,
        // ChkIcon and FullScr.
        m_folders = {m_root + "/bin", m_root + "/temp", m_root + "/PROGRAM", m_root + "/ChkIcon", m_root + "/FullScr"};
        for (const std::string* folder : {&m_folders.bin, &m_folders.work, &m_folders.program, &m_folders.chkIcon,
                                          &m_folders.fullScr})
            std::filesystem::create_directories(*folder);
    }
    ~ChkFolderTest() override
    {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(m_root, ec);
    }

    static void Write(const std::string& path, const std::string& bytes)
    {
        // Binary mode and truncation make the file hold exactly these bytes, with no line-end
        // translation.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A bitmap of one colour.
    static void WriteBitmap(const std::string& path, int width, int height, QColor colour)
    {
        QImage image(width, height, QImage::Format_RGB888);
        image.fill(colour);
        // When saving fails, ASSERT_TRUE returns only from this helper; the failure is still
        // recorded against the test.
        ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    }

    std::string m_root;
    ChkWnd::Folders m_folders;
};

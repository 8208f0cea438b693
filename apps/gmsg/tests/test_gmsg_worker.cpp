// The send worker over a line that records every piece: pieces of 256 bytes, the percentages
// it posts, its final notification, and where a cancel or a failed write stops it.

#include "RacSendWorker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Stands in for the serial line. It keeps each piece's size and all the bytes in order, and counts
// Discard calls. After each write it asks onPiece, passing the 1-based number of pieces written so
// far, including the one just recorded.
class CRecordingLine : public IRacLine {
public:
    bool WritePiece(const char* data, qint64 size) override
    {
        pieces.push_back(int(size));
        bytes.append(data, std::size_t(size));
        if (onPiece)
            return onPiece(int(pieces.size()));
        return true;
    }
    void Discard() override { ++discards; }

    std::vector<int> pieces;
    std::string bytes;
    int discards = 0;
    std::function<bool(int piece)> onPiece;  // after the n-th piece: false fails the write
};

class RacSendWorkerTest : public ::testing::Test {
protected:
    // Writes size bytes to SEND.RAC, replacing the previous contents, and keeps them in m_content.
    // Adding i / 256 shifts the pattern from one 256-byte block to the next, so a piece sent twice
    // or out of order would not match.
    std::filesystem::path File(std::size_t size)
    {
        m_content.clear();
        for (std::size_t i = 0; i < size; ++i)
            m_content.push_back(char((i * 7 + i / 256) & 0xFF));
        const std::filesystem::path path = std::filesystem::path(m_dir.path().toStdString()) / "SEND.RAC";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << m_content;
        return path;
    }

    // What the window would be told: the progress, then the final notification.
    std::optional<int> Send(const std::filesystem::path& path)
    {
        // The final value is appended only when there is one, so a send that never starts leaves
        // m_posted empty.
        const std::optional<int> final =
            RacSendFile(m_line, path, m_cancel, [this](int value) { m_posted.push_back(value); });
        if (final)
            m_posted.push_back(*final);
        return final;
    }

    QTemporaryDir m_dir;
    std::string m_content;
    CRecordingLine m_line;
    std::atomic<int> m_cancel{0};
    std::vector<int> m_posted;
};

} // namespace

TEST_F(RacSendWorkerTest, SendsTheFileInPiecesOf256)
{
    struct Case {
        std::size_t size;
        std::vector<int> pieces;
        std::vector<int> posted;  // the final 101 included
    };
    // Progress is the bytes sent as a truncated percentage, posted after a 0 before the first
    // piece. For 1000 bytes, 256, 512, 768 and 1000 give 25, 51, 76 and 100.
    const Case cases[] = {
        {0, {}, {0, 101}},  // nothing written
        {100, {100}, {0, 100, 101}},
        {256, {256}, {0, 100, 101}},  // ends with a read that returns nothing
        {512, {256, 256}, {0, 50, 100, 101}},
        {1000, {256, 256, 256, 232}, {0, 25, 51, 76, 100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // m_line and m_posted accumulate across sends, so each case starts from fresh ones.
        m_line = CRecordingLine{};
        m_posted.clear();
        const auto path = File(c.size);
        EXPECT_EQ(Send(path), 101);
        EXPECT_EQ(m_line.pieces, c.pieces);
        EXPECT_EQ(m_posted, c.posted);
        EXPECT_EQ(m_line.bytes, m_content);
    }
}

// A package of the usual size: every percentage once, in order, then the end.
TEST_F(RacSendWorkerTest, EachPercentagePostedOnce)
{
    // 19 840 bytes make 78 pieces, so every posted percentage must differ from the one before it.
    const auto path = File(1024 + 18816);
    EXPECT_EQ(Send(path), 101);
    ASSERT_GE(m_posted.size(), 2u);
    EXPECT_EQ(m_posted.front(), 0);
    EXPECT_EQ(m_posted[m_posted.size() - 2], 100);
    EXPECT_EQ(m_posted.back(), 101);
    for (std::size_t i = 1; i + 1 < m_posted.size(); ++i)
        EXPECT_GT(m_posted[i], m_posted[i - 1]);
    EXPECT_EQ(m_line.bytes, m_content);
}

TEST_F(RacSendWorkerTest, CancelStopsAfterThePieceBeingWritten)
{
    {
        SCOPED_TRACE("cancelled before the first piece");
        m_cancel = 1;
        EXPECT_EQ(Send(File(1000)), 102);
        EXPECT_EQ(m_posted, (std::vector<int>{0, 102}));
        EXPECT_TRUE(m_line.pieces.empty());
    }
    {
        SCOPED_TRACE("cancelled while the second piece is written");
        m_cancel = 0;
        m_posted.clear();
        m_line = CRecordingLine{};
        // The worker finishes the piece in progress and posts its 20 before it stops with 102 and
        // one Discard.
        m_line.onPiece = [this](int piece) {
            if (piece == 2)
                m_cancel = 1;
            return true;
        };
        EXPECT_EQ(Send(File(2560)), 102);
        EXPECT_EQ(m_line.pieces, (std::vector<int>{256, 256}));
        EXPECT_EQ(m_posted, (std::vector<int>{0, 10, 20, 102}));
        EXPECT_EQ(m_line.discards, 1);
    }
    {
        SCOPED_TRACE("cancelled during the last, short piece");
        m_cancel = 0;
        m_posted.clear();
        m_line = CRecordingLine{};
        m_line.onPiece = [this](int piece) {
            if (piece == 2)
                m_cancel = 1;
            return true;
        };
        // All 300 bytes are written, yet a cancel raised during the last piece still ends in 102,
        // not 101.
        EXPECT_EQ(Send(File(300)), 102);
        EXPECT_EQ(m_line.pieces, (std::vector<int>{256, 44}));
    }
}

TEST_F(RacSendWorkerTest, AFailedWriteEndsTheSend)
{
    // The third write is recorded and then fails. Its 30 is still posted before 103, and the line
    // is discarded once.
    m_line.onPiece = [](int piece) { return piece != 3; };
    EXPECT_EQ(Send(File(2560)), 103);
    EXPECT_EQ(m_line.pieces.size(), 3u);
    EXPECT_EQ(m_posted, (std::vector<int>{0, 10, 20, 30, 103}));
    EXPECT_EQ(m_line.discards, 1);

    // A write that fails (or times out) after the operator cancelled is a cancel.
    m_posted.clear();
    m_line = CRecordingLine{};
    m_line.onPiece = [this](int) {
        m_cancel = 1;
        return false;
    };
    EXPECT_EQ(Send(File(2560)), 102);
}

TEST_F(RacSendWorkerTest, AFileThatCannotBeOpenedPostsNothing)
{
    // Not even the opening 0 is posted when the file cannot be opened.
    EXPECT_EQ(Send(std::filesystem::path(m_dir.path().toStdString()) / "MISSING.RAC"), std::nullopt);
    EXPECT_TRUE(m_posted.empty());
    EXPECT_TRUE(m_line.pieces.empty());
}

// The readers of what comes from outside: the command text, the list file, ECR-side names,
// serial port settings and the protocol's frames.

#include "CNetCommand.h"
#include "CNetListFile.h"
#include "CNetlink.h"
#include "proto/CSafeFolder.h"
#include "proto/NetEndpoints.h"
#include "proto/NetFrame.h"

#include <gtest/gtest.h>

namespace {

// Feeds fixed inputs to the readers and checks their results field by field. CNetCommand::Parse
// turns the command text into a list path, a line kind, a profile path and an optional ECR number,
// login and password. CNetListFile::Parse turns the list bytes into entries. CNetlink::MakeItems
// combines a parsed command and list into items that carry the ECR-side name. Frame encoding and
// decoding and IsSafeLeafName are checked on their own. Each refused input must return false and
// leave a non-empty message.
TEST(NetCommand, CommandsAsTheSuiteWritesThem) {
    struct Case {
        const char* text;
        const char* list;
        NetLineKind line;
        const char* profile;
        int ecr;  // 0: none
        const char* login;
        const char* password;
        bool init;
        bool text_;
    };
    // The quoted cases show paths with blanks kept whole inside quotes. The unquoted journal cases
    // show a path running up to the next " -" option, so "-pk10 sk" gives the password "k10 sk".
    const Case cases[] = {
        {R"("/tmp/_$C1_x" -lf -d"/path/MZ4150.ini" -t1 -nuser -ppass -i)", "/tmp/_$C1_x", NetLineKind::Ftp,
         "/path/MZ4150.ini", 1, "user", "pass", true, false},
        {R"("/tmp/my dir/_$C1_a" -li -d"/data/ECR Def/Eastgate/MZ4150.ini" -t33 -i -T)", "/tmp/my dir/_$C1_a",
         NetLineKind::Inline, "/data/ECR Def/Eastgate/MZ4150.ini", 33, nullptr, nullptr, true, true},
        {R"("/tmp/_$C1_b" -lc -d"/p/MZ3900.ini")", "/tmp/_$C1_b", NetLineKind::CfCard, "/p/MZ3900.ini", 0, nullptr,
         nullptr, false, false},
        // The journal form: nothing quoted, so paths with blanks run up to the next option.
        {"/tmp/_$C6_j -lo -d/data/ECR Def/Millbrook/MZ3900.ini -i", "/tmp/_$C6_j", NetLineKind::Online,
         "/data/ECR Def/Millbrook/MZ3900.ini", 0, nullptr, nullptr, true, false},
        {"/tmp/_$C6_j -lf -d/p/MZ.ini -t12 -nkiosk -pk10 sk", "/tmp/_$C6_j", NetLineKind::Ftp, "/p/MZ.ini", 12, "kiosk",
         "k10 sk", false, false},
        // An empty login and password, as the engine writes them for an ECR without any.
        {R"("/l" -lf -d"/p.ini" -t2 -n -p -i)", "/l", NetLineKind::Ftp, "/p.ini", 2, "", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CNetCommand command;
        std::string message;
        ASSERT_TRUE(CNetCommand::Parse(c.text, command, message)) << message;
        EXPECT_EQ(command.listPath, c.list);
        EXPECT_EQ(command.line, c.line);
        EXPECT_EQ(command.profilePath, c.profile);
        // ecrNo is present only when -t was given; the table's 0 stands for its absence.
        EXPECT_EQ(command.ecrNo.has_value(), c.ecr != 0);
        if (c.ecr) {
            EXPECT_EQ(*command.ecrNo, c.ecr);
        }
        // A bare -n gives a present but empty login, which is different from no -n at all; nullptr
        // in the table marks absence.
        EXPECT_EQ(command.loginName.has_value(), c.login != nullptr);
        if (c.login) {
            EXPECT_EQ(*command.loginName, c.login);
        }
        EXPECT_EQ(command.password.has_value(), c.password != nullptr);
        if (c.password) {
            EXPECT_EQ(*command.password, c.password);
        }
        EXPECT_EQ(command.initialize, c.init);
        EXPECT_EQ(command.textFiles, c.text_);
    }
}

// The cases cover missing parts, unclosed or glued quotes, unknown or repeated options, ECR
// numbers outside 1..65535, a value on a switch, and stray text.
TEST(NetCommand, RefusesWhatIsNotACommandOfOurs) {
    const char* const refused[] = {
        "",
        "   ",
        "-lf -d\"/p.ini\"",                         // no list file
        "\"/list -lf -d\"/p.ini\"",                  // list quote never closed
        "\"/list\"x -lf -d\"/p.ini\"",               // text glued to the closing quote
        "\"/list\" -d\"/p.ini\"",                    // no line
        "\"/list\" -lf",                             // no profile
        "\"/list\" -lf -d",                          // empty profile
        "\"/list\" -lx -d\"/p.ini\"",                // unknown line letter
        "\"/list\" -lff -d\"/p.ini\"",               // line letter with more
        "\"/list\" -lf -d\"/p.ini\" -q",             // unknown option
        "\"/list\" -lf -d\"/p.ini\" -lf",            // repeated option
        "\"/list\" -lf -d\"/p.ini\" -t0",            // ECR 0
        "\"/list\" -lf -d\"/p.ini\" -t65536",        // ECR out of range
        "\"/list\" -lf -d\"/p.ini\" -tx1",           // not a number
        "\"/list\" -lf -d\"/p.ini\" -ix",            // value on a switch
        "\"/list\" -lf -d\"/p.ini\" stray",          // text that is no option
        "\"/list\" -lf -d\"/p.ini\" -",              // a lone dash
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        CNetCommand command;
        std::string message;
        EXPECT_FALSE(CNetCommand::Parse(text, command, message));
        EXPECT_FALSE(message.empty());
    }
}

// Six lines give five entries because the blank line yields none. The lines also show CRLF
// endings, the "S0" kind that sets allData, a file name as key, an unquoted path that runs to the
// line end with its blank, a comma inside a quoted path, and a last line without a line end.
TEST(NetListFile, LinesOfEveryForm) {
    const std::string bytes =
        "R,0001,\"/pgm/FILE001P.TXT\"\n"
        "S0,0000,\"/pgm/FILE090P.DAT\"\r\n"
        "S,FILE021P.021,\"/pgm dir/FILE021P.TXT\"\n"
        "\n"
        "Z,0058,/ej folder/FILE0058P.DAT\n"
        "R,0002,\"/p/a,b/FILE002P.TXT\"";  // a comma in the path, no line end at the end
    CNetListFile list;
    std::string message;
    ASSERT_TRUE(CNetListFile::Parse(bytes, list, message)) << message;
    ASSERT_EQ(list.entries.size(), 5u);
    EXPECT_EQ(list.entries[0].kind, CNetListEntry::Kind::Receive);
    EXPECT_EQ(list.entries[0].key, "0001");
    EXPECT_EQ(list.entries[0].localPath, "/pgm/FILE001P.TXT");
    EXPECT_TRUE(list.entries[1].IsSend());
    EXPECT_TRUE(list.entries[1].allData);
    EXPECT_EQ(list.entries[1].localPath, "/pgm/FILE090P.DAT");
    EXPECT_FALSE(list.entries[2].allData);
    EXPECT_EQ(list.entries[2].key, "FILE021P.021");
    EXPECT_EQ(list.entries[2].localPath, "/pgm dir/FILE021P.TXT");
    EXPECT_EQ(list.entries[3].kind, CNetListEntry::Kind::Journal);
    EXPECT_EQ(list.entries[3].localPath, "/ej folder/FILE0058P.DAT");
    // lineNo counts the blank line too, so the Z entry on the file's fifth line reports 5 even
    // though it is the fourth entry.
    EXPECT_EQ(list.entries[3].lineNo, 5);
    EXPECT_EQ(list.entries[4].localPath, "/p/a,b/FILE002P.TXT");
}

TEST(NetListFile, AnUnreadableLineRefusesTheWholeList) {
    const char* const bad[] = {
        "R,0001\n",                         // no path
        "R0001,\"/p/F\"\n",                 // no comma after the kind
        "X,0001,\"/p/F\"\n",                // unknown kind
        "R,,\"/p/F\"\n",                    // no number
        "R,0001,\n",                        // no path
        "R,0001,\"/p/F\n",                  // quote not closed
        "R,0001,\"/p/\"F\"\n",              // quote inside
        "R,0001,\"\"\n",                    // empty quoted path
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        CNetListFile list;
        std::string message;
        EXPECT_FALSE(CNetListFile::Parse(std::string("S,0000,\"/p/FILE001P.TXT\"\n") + line, list, message));
        EXPECT_TRUE(list.entries.empty());
        EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    }
    CNetListFile list;
    std::string message;
    // Taking sizeof minus 1 keeps the embedded NUL inside the string while dropping the
    // terminator.
    static const char kWithNul[] = "R,0001,\"/p/F\0X\"\n";
    EXPECT_FALSE(CNetListFile::Parse(std::string(kWithNul, sizeof kWithNul - 1), list, message));
    // One line kMaxLine + 10 bytes long breaks the line limit; kMaxSize + 1 newlines break the
    // size limit even though every line is empty.
    EXPECT_FALSE(CNetListFile::Parse(std::string(CNetListFile::kMaxLine + 10, 'R'), list, message));
    EXPECT_FALSE(CNetListFile::Parse(std::string(CNetListFile::kMaxSize + 1, '\n'), list, message));
}

// On the card line (-lc) the key itself becomes the ECR name and must be a plain leaf name, and Z
// entries are refused. On the FTP line (-lf) the ECR name is the leaf of the local path, e.g.
// "/pgm/FILE001P.TXT" gives "FILE001P.TXT", and keys like "x001" or "99999" are refused.
TEST(NetItems, EcrSideNamesThatLeaveTheirFolderAreRefused) {
    struct Case {
        const char* command;
        const char* list;
        bool ok;
        const char* ecrName;
    };
    const Case cases[] = {
        {"/l -lc -d/p.ini", "R,FILE021P.021,\"/pgm/FILE021P.TXT\"\n", true, "FILE021P.021"},
        {"/l -lc -d/p.ini", "R,../FILE021P.021,\"/pgm/FILE021P.TXT\"\n", false, nullptr},
        {"/l -lc -d/p.ini", "R,..,\"/pgm/FILE021P.TXT\"\n", false, nullptr},
        {"/l -lc -d/p.ini", "S,/etc/passwd,\"/pgm/FILE021P.TXT\"\n", false, nullptr},
        {"/l -lc -d/p.ini", "S,sub\\FILE021P.021,\"/pgm/FILE021P.TXT\"\n", false, nullptr},
        {"/l -lc -d/p.ini", "S,.hidden,\"/pgm/FILE021P.TXT\"\n", false, nullptr},
        {"/l -lc -d/p.ini", "Z,0058,/ej/FILE0058P.DAT\n", false, nullptr},
        {"/l -lf -d/p.ini", "R,0001,\"/pgm/FILE001P.TXT\"\n", true, "FILE001P.TXT"},
        {"/l -lf -d/p.ini", "Z,0058,/ej dir/FILE0058P.DAT\n", true, "FILE0058P.DAT"},
        {"/l -lf -d/p.ini", "R,0001,\"/pgm/\"\n", false, nullptr},
        {"/l -lf -d/p.ini", "R,0001,\"/pgm/..\"\n", false, nullptr},
        {"/l -lf -d/p.ini", "R,x001,\"/pgm/FILE001P.TXT\"\n", false, nullptr},
        {"/l -lf -d/p.ini", "R,99999,\"/pgm/FILE001P.TXT\"\n", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " | " + c.list);
        CNetCommand command;
        CNetListFile list;
        std::string message;
        ASSERT_TRUE(CNetCommand::Parse(c.command, command, message)) << message;
        ASSERT_TRUE(CNetListFile::Parse(c.list, list, message)) << message;
        std::vector<CNetItem> items;
        EXPECT_EQ(CNetlink::MakeItems(command, list, items, message), c.ok) << message;
        if (c.ok) {
            ASSERT_EQ(items.size(), 1u);
            // Exactly one item per list entry, with the ECR name chosen by the line's rule.
            EXPECT_EQ(items[0].ecrName, c.ecrName);
        }
    }
}

// A Put frame with seq 77 must decode back to the same type, seq and payload, using up every
// encoded byte.
TEST(NetFrame, RoundTripAndDamage) {
    const std::string text = "FILE001P.TXT";
    const auto bytes = netproto::EncodeFrame(netproto::FrameType::Put, 77,
                                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    netproto::Frame frame;
    std::size_t consumed = 0;
    ASSERT_EQ(netproto::DecodeFrame(bytes.data(), bytes.size(), netproto::kMaxPayload, frame, consumed),
              netproto::DecodeResult::Frame);
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(frame.type, netproto::FrameType::Put);
    EXPECT_EQ(frame.seq, 77u);
    EXPECT_EQ(std::string(frame.payload.begin(), frame.payload.end()), text);

    // Any frame cut short waits for more; any single damaged byte is never taken as a frame.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_EQ(netproto::DecodeFrame(bytes.data(), cut, netproto::kMaxPayload, frame, consumed),
                  netproto::DecodeResult::NeedMore)
            << cut;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        auto damaged = bytes;
        // XOR with 0x10 flips one bit of one byte, so each pass damages exactly one position.
        damaged[at] ^= 0x10;
        EXPECT_EQ(netproto::DecodeFrame(damaged.data(), damaged.size(), netproto::kMaxPayload, frame, consumed),
                  netproto::DecodeResult::Skip)
            << at;
        // Skip must always consume at least one byte, so a reader that adds consumed to its
        // position always moves forward.
        EXPECT_GE(consumed, 1u);
    }
}

// Noise bytes come before one encoded Bye frame. The loop advances by consumed each time, and
// since the whole stream is present NeedMore would mean a stall. Exactly one frame with seq 5 must
// come out.
TEST(NetFrame, NoiseBeforeAFrameIsPassedOver) {
    std::vector<std::uint8_t> stream = {'x', 'J', 'J', 'X', 0x00, 'J'};
    const auto frame1 = netproto::EncodeFrame(netproto::FrameType::Bye, 5, nullptr, 0);
    stream.insert(stream.end(), frame1.begin(), frame1.end());
    std::size_t pos = 0;
    netproto::Frame frame;
    int frames = 0;
    while (pos < stream.size()) {
        std::size_t consumed = 0;
        const auto result = netproto::DecodeFrame(stream.data() + pos, stream.size() - pos, netproto::kMaxPayload,
                                                  frame, consumed);
        ASSERT_NE(result, netproto::DecodeResult::NeedMore) << pos;
        frames += result == netproto::DecodeResult::Frame;
        pos += consumed;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(frame.seq, 5u);
}

// A limit of 99 below the 100-byte payload gives Skip and not NeedMore, so a reader never waits
// for bytes the limit would refuse anyway.
TEST(NetFrame, ALengthAboveTheLimitIsNeverWaitedFor) {
    std::vector<std::uint8_t> payload(100, 0xAB);
    const auto bytes = netproto::EncodeFrame(netproto::FrameType::Data, 1, payload.data(), payload.size());
    netproto::Frame frame;
    std::size_t consumed = 0;
    EXPECT_EQ(netproto::DecodeFrame(bytes.data(), bytes.size(), 99, frame, consumed), netproto::DecodeResult::Skip);
}

// A blank inside a name is accepted. Empty names, dot names, either separator, absolute paths, a
// leading dot and control characters are refused.
TEST(NetNames, LeafNames) {
    for (const char* good : {"FILE001P.TXT", "FILE021P.021", "FILE0058P.DAT", "a b"})
        EXPECT_TRUE(netproto::IsSafeLeafName(good)) << good;
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/abs", ".hidden", "a\nb", "a\x7f"})
        EXPECT_FALSE(netproto::IsSafeLeafName(bad)) << bad;
    // A 256-character name and a name with an embedded NUL are refused as well.
    EXPECT_FALSE(netproto::IsSafeLeafName(std::string(256, 'a')));
    EXPECT_FALSE(netproto::IsSafeLeafName(std::string("a\0b", 3)));
}

}  // namespace

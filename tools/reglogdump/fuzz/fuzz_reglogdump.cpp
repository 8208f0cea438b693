// Fuzz target: any bytes as an ECR file, through the whole program and through every report.
#include "CByteSink.h"
#include "CByteSource.h"
#include "CsvReport.h"
#include "CMemoryStore.h"
#include "CLineReader.h"
#include "COutBuffer.h"
#include "CRegLogDump.h"
#include "CSettingsDump.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // As the program sees it: identified by its header, in both modes.
    for (const bool raw : {false, true}) {
        CMemoryStore store;
        store.files["LOG.TXT"] = std::string(bytes);
        std::ostringstream console;
        std::vector<std::string> args{"LOG.TXT"};
        if (raw)
            args.emplace_back("-v");
        (void)CRegLogDump(store, console, console).Run(args);
    }

    // Every report over the same bytes, whatever the header says, read in small pieces so
    // that lines cross the reader's refills.
    for (const ECsvReport report :
         {ECsvReport::OperationLog, ECsvReport::KeyLog, ECsvReport::LineLog,
          ECsvReport::LineLogText, ECsvReport::EventLog, ECsvReport::EventDataLog}) {
        for (const bool raw : {false, true}) {
            CMemorySource source(bytes, 3);
            std::string out;
            CMemorySink sink(out);
            (void)WriteCsvReport(report, raw, source, sink);
        }
    }

    // Reading ahead must give the lines that reading directly gives. The bytes are repeated
    // to fill more than one small buffer, so that the reading thread takes over.
    if (!bytes.empty()) {
        std::string big;
        while (big.size() <= 3 * CLineReader::kMinBuffer)
            big += bytes;
        for (const std::size_t limit : {std::size_t(127), std::size_t(2047)}) {
            CMemorySource directSource(big);
            CMemorySource aheadSource(big, 1 + size % 5000);
            CLineReader direct(directSource, CLineReader::kMinBuffer);
            CLineReader ahead(aheadSource, CLineReader::kMinBuffer, CLineReader::EMode::ReadAhead);
            std::string_view a;
            std::string_view b;
            for (;;) {
                const bool moreA = direct.Next(a, limit);
                const bool moreB = ahead.Next(b, limit);
                if (moreA != moreB || (moreA && a != b))
                    __builtin_trap();
                if (!moreA)
                    break;
            }
        }
    }

    CSettingsDump dump;
    CMemorySource source(bytes, 5);
    std::string extract;
    CMemorySink extractSink(extract);
    (void)dump.Read(source, [&]() -> CByteSink* { return &extractSink; });
    std::string text;
    CMemorySink textSink(text);
    COutBuffer out(textSink);
    dump.WriteMemoryAllocation(out);
    dump.Network().Write(out);
    (void)out.Flush();
    return 0;
}

// Fuzz target: any bytes as an ECR file, through the whole program and through every report.
#include "CByteSink.h"
#include "CByteSource.h"
#include "CCsvReport.h"
#include "CFileStore.h"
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
        (void)CRegLogDump(store, console).Run(args);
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

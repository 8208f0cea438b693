// The program editor on the demo's PLU file of 20 000 records and on one of 200 000 made by the
// demo's own tool:
//  - opening (file, profile, layout) until the first screen of rows can be read costs at most
//    twice reading the file's bytes into memory;
//  - the heap holds less than 1.5 times the file's size once the document is open;
//  - drawing one screen of rows costs the same at record 1 and at record 199 000 (within 1.2);
//  - a search through every record's field, down and up, for a text that every record holds in
//    other fields but none in the searched one, costs at most twice one memmem over the file (a
//    text found nowhere would time little more than that one memmem).
//
// Usage: bench_pgmedit [Google Benchmark flags]

#include "BenchHeap.h"
#include "BenchRatio.h"
#include "CTxtView.h"
#include "CTxtDoc.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct PluFile {
    std::string profile;
    std::string path;
    std::size_t size = 0;
};
PluFile g_files[2];  // 0: 20 000 records, 1: 200 000 records
constexpr int kDescription = 1;
constexpr int kRows = 40;  // one screen

// A branch folder with the demo's profile and PLU file, then the demo tool's PLU file of that size.
PluFile MakePluFile(const std::string& root, int records)
{
    const fs::path demo = fs::path(JEX_DEMO_DIR) / "Data/ECR_Def/Eastgate";
    const fs::path folder = fs::path(root) / std::to_string(records);
    fs::create_directories(folder / "PROGRAM");
    fs::copy_file(demo / "MZ4150.ini", folder / "MZ4150.ini");
    fs::copy_file(demo / "PROGRAM/FILE004P.TXT", folder / "PROGRAM/FILE004P.TXT");
    const std::string command = "/usr/bin/python3 '" JEX_DEMO_DIR "/tools/make_plu_file.py' '" +
                                (folder / "MZ4150.ini").string() + "' '" + (folder / "PROGRAM").string() +
                                "' --records " + std::to_string(records) + " > /dev/null";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_pgmedit: the demo tool failed: %s\n", command.c_str());
        std::exit(2);
    }
    PluFile file{(folder / "MZ4150.ini").string(), (folder / "PROGRAM/FILE004P.TXT").string(), 0};
    file.size = fs::file_size(file.path);
    return file;
}

std::unique_ptr<CTxtDoc> OpenDoc(const PluFile& file)
{
    auto doc = std::make_unique<CTxtDoc>(CCutilProfile(file.profile));
    if (doc->OnOpenDocument(file.path, "n:P0004:", "MZ4150") != CTxtDoc::LoadResult::Ok) {
        std::fprintf(stderr, "bench_pgmedit: cannot open %s\n", file.path.c_str());
        std::exit(2);
    }
    return doc;
}

// The baseline of opening: the file's bytes into a fresh buffer with one read, nothing else.
void BM_ReadFile(benchmark::State& state)
{
    const PluFile& file = g_files[state.range(0)];
    for (auto _ : state) {
        const int fd = ::open(file.path.c_str(), O_RDONLY);
        std::unique_ptr<char[]> buffer(new char[file.size]);
        std::size_t got = 0;
        while (got < file.size) {
            const ssize_t n = ::read(fd, buffer.get() + got, file.size - got);
            if (n <= 0)
                break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
        if (got != file.size)
            state.SkipWithError("short read");
    }
}

// Opening as the editor does, and reading the fields of the first screen of rows.
void BM_OpenDocument(benchmark::State& state)
{
    const PluFile& file = g_files[state.range(0)];
    std::string value;
    for (auto _ : state) {
        const auto doc = OpenDoc(file);
        for (std::size_t r = 0; r < kRows; ++r)
            for (int f = 0; f < doc->GetFieldCount(); ++f)
                doc->GetField(r, f, value);
        benchmark::DoNotOptimize(value.data());
    }
}

// The baseline of a search: one memmem over the whole file for a text it does not hold.
void BM_Memmem(benchmark::State& state)
{
    const auto doc = OpenDoc(g_files[state.range(0)]);
    const std::string& bytes = doc->Bytes();
    static constexpr char kText[] = "NOT IN ANY PLU";
    for (auto _ : state)
        benchmark::DoNotOptimize(::memmem(bytes.data(), bytes.size(), kText, sizeof kText - 1));
}

// In every record, in other fields than the description: each record stops the search once.
constexpr char kOtherFieldsText[] = "0000000000";

// The searches time what they say only when every record holds the text outside the field.
bool EveryRecordHoldsTextElsewhere(const CTxtDoc& doc)
{
    std::string value;
    for (std::size_t r = 0; r < doc.GetRecordCount(); ++r) {
        bool held = false;
        for (int f = 0; f < doc.GetFieldCount() && !held; ++f) {
            if (f == kDescription)
                continue;
            doc.GetField(r, f, value);
            held = value.find(kOtherFieldsText) != std::string::npos;
        }
        if (!held)
            return false;
    }
    return true;
}

void BM_FindAllRecords(benchmark::State& state)
{
    const auto doc = OpenDoc(g_files[state.range(0)]);
    for (auto _ : state) {
        const auto found = doc->Find(0, kDescription, kOtherFieldsText, false);
        if (found)
            state.SkipWithError("found a text that is not in the field");
    }
}

void BM_FindAllRecordsUp(benchmark::State& state)
{
    const auto doc = OpenDoc(g_files[state.range(0)]);
    for (auto _ : state) {
        const auto found = doc->Find(doc->GetRecordCount(), kDescription, kOtherFieldsText, true);
        if (found)
            state.SkipWithError("found a text that is not in the field");
    }
}

// Drawing one screen of rows with the current record at the start or near the end of the
// 200 000-record file.
void BM_DrawScreen(benchmark::State& state)
{
    static const auto doc = OpenDoc(g_files[1]);
    CTxtView grid(*doc);
    grid.resize(1000, 40 + kRows * grid.State().RowHeight());
    grid.SetCurrentCell(static_cast<std::size_t>(state.range(0)), kDescription, 0);
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.viewport()->render(&painter);
    }
}

BENCHMARK(BM_ReadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memmem)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAllRecords)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindAllRecordsUp)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawScreen)->Arg(0)->Arg(198999)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string root = JexBenchTempFolder();
    g_files[0] = MakePluFile(root, 20000);
    g_files[1] = MakePluFile(root, 200000);
    // The files just written go to disk now, not while the reads are timed.
    ::sync();

    // Peak heap of one open of each file, measured before any benchmark state exists.
    int failed = 0;
    for (const PluFile& file : g_files) {
        const std::size_t before = JexBenchHeapLive();
        JexBenchHeapResetPeak();
        const auto doc = OpenDoc(file);
        const std::size_t peakBytes = JexBenchHeapPeak() - before;
        const double peak = double(peakBytes) / double(file.size);
        const double held = double(JexBenchHeapLive() - before) / double(file.size);
        std::printf("%s: %zu bytes, %zu records; heap while opening %.3f x file, held open %.3f x file\n",
                    file.path.c_str(), file.size, doc->GetRecordCount(), peak, held);
        const std::string records = std::to_string(doc->GetRecordCount());
        if (!JexBenchReport("heap while opening " + records + " records", "file size", peak, 1.5,
                            std::to_string(peakBytes) + " B", std::to_string(file.size) + " B"))
            ++failed;
        if (!EveryRecordHoldsTextElsewhere(*doc)) {
            std::fprintf(stderr, "bench_pgmedit: a record of %s lacks \"%s\" in its other fields\n", file.path.c_str(),
                         kOtherFieldsText);
            return 2;
        }
    }

    for (const char* size : {"/0", "/1"}) {
        JexBenchRatio(std::string("BM_OpenDocument") + size, std::string("BM_ReadFile") + size, 2.0);
        JexBenchRatio(std::string("BM_FindAllRecords") + size, std::string("BM_Memmem") + size, 2.0);
        JexBenchRatio(std::string("BM_FindAllRecordsUp") + size, std::string("BM_Memmem") + size, 2.0);
    }
    JexBenchRatio("BM_DrawScreen/198999", "BM_DrawScreen/0", 1.2);
    const int rc = JexBenchMain(argc, argv);
    fs::remove_all(root);
    return rc != 0 || failed != 0 ? 1 : 0;
}

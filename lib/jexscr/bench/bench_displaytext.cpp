// How much the display conversion costs over the toolkit's bare conversion of the same bytes:
// every cell of a record grid goes through it. Compare the pairs of each code page.

#include "BenchRatio.h"
#include "JexDisplayText.h"

#include <QStringDecoder>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A short field as a grid shows it: a product name.
const std::string kLatin1Text = "Cr\xE8me br\xFBl\xE9" "e 250g";
const std::string kSjisText = "\x93\xfa\x96\x7b\x8c\xea ABC 123";

void BM_Latin1_Bare(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QString::fromLatin1(kLatin1Text.data(), qsizetype(kLatin1Text.size())));
}

void BM_Latin1_JexToDisplay(benchmark::State& state)
{
    JexSetDisplayCodePage("");
    for (auto _ : state)
        benchmark::DoNotOptimize(JexToDisplay(kLatin1Text));
}

void BM_Latin1_RoundTrip(benchmark::State& state)
{
    JexSetDisplayCodePage("");
    for (auto _ : state)
        benchmark::DoNotOptimize(JexFromDisplay(JexToDisplay(kLatin1Text)));
}

void BM_ShiftJis_Bare(benchmark::State& state)
{
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    for (auto _ : state) {
        const QString text = decoder.decode(QByteArrayView(kSjisText.data(), qsizetype(kSjisText.size())));
        benchmark::DoNotOptimize(text);
    }
}

// What a screen's own code would do without the shared function: open a converter per text.
void BM_ShiftJis_FreshConverter(benchmark::State& state)
{
    for (auto _ : state) {
        QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(kSjisText.data(), qsizetype(kSjisText.size())));
        benchmark::DoNotOptimize(text);
    }
}

void BM_ShiftJis_JexToDisplay(benchmark::State& state)
{
    if (!JexSetDisplayCodePage("Shift_JIS")) {
        state.SkipWithError("no Shift_JIS converter");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(JexToDisplay(kSjisText));
    JexSetDisplayCodePage("");
}

BENCHMARK(BM_Latin1_Bare);
BENCHMARK(BM_Latin1_JexToDisplay);
BENCHMARK(BM_Latin1_RoundTrip);
BENCHMARK(BM_ShiftJis_Bare);
BENCHMARK(BM_ShiftJis_FreshConverter);
BENCHMARK(BM_ShiftJis_JexToDisplay);

} // namespace

int main(int argc, char** argv)
{
    // The check that the code page gives the bytes back costs a second conversion.
    JexBenchRatio("BM_Latin1_JexToDisplay", "BM_Latin1_Bare", 2.0);
    JexBenchRatio("BM_ShiftJis_JexToDisplay", "BM_ShiftJis_Bare", 6.0);
    return JexBenchMain(argc, argv);
}

// What the icon view pays to lay out and paint one screen of icons when the folder holds 1000
// programming files, against the same with 10: a new layout (as after a resize) and a paint of
// the visible area, and a rebuild of the list (as after a transfer) with its layout and paint.
// The view shows 10 icons on one screen, so both cases paint the same number of icons.

#include "BenchRatio.h"
#include "CIconView.h"
#include "IconPictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

CIconList MakeIcons(int count, const QPixmap& picture)
{
    static const char* const kTitles[] = {"Fixed Totalizer", "Free Function Key", "Sub-Department", "PLU",
                                          "Department",      "Group",             "Clerk",          "Mix & Match",
                                          "Tax Table",       "Receipt Message"};
    CIconList icons;
    icons.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        char label[64];
        std::snprintf(label, sizeof label, "%s %d", kTitles[i % 10], i / 10);
        icons.push_back(std::make_unique<CIcon>(label, "", "", picture, 0));
    }
    return icons;
}

struct Screen {
    explicit Screen(int count)
        : picture(JexIconPicture(IconPicture::File, CIconView::LargeIconSize())),
          icons(MakeIcons(count, picture)),
          image(600, 160, QImage::Format_ARGB32_Premultiplied)
    {
        // Five icons a row, two rows in sight.
        view.SetList(&icons);
        view.setFrameShape(QFrame::NoFrame);
        view.resize(600, 160);
        view.show();
        view.ArrangeIcons(icons);
        view.SelectFirst();
    }
    void Paint()
    {
        QPainter painter(&image);
        view.DrawIcons(painter, QRect(QPoint(0, 0), view.viewport()->size()), icons);
    }

    QPixmap picture;
    CIconList icons;
    CIconView view;
    QImage image;
};

void BM_Relayout(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.view.ArrangeIcons(screen.icons);
        screen.Paint();
    }
    state.counters["icons"] = double(screen.icons.size());
}

void BM_Rebuild(benchmark::State& state)
{
    Screen screen(int(state.range(0)));
    for (auto _ : state) {
        screen.view.selected = nullptr;
        screen.icons = MakeIcons(int(state.range(0)), screen.picture);
        screen.view.ArrangeIcons(screen.icons);
        screen.view.SelectFirst();
        screen.Paint();
    }
}

BENCHMARK(BM_Relayout)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rebuild)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    JexBenchRatio("BM_Relayout/1000", "BM_Relayout/10", 1.6);
    // A rebuild makes 1000 new icons: reported, with a looser limit.
    JexBenchRatio("BM_Rebuild/1000", "BM_Rebuild/10", 6.0);
    return JexBenchMain(argc, argv);
}

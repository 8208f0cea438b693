// The conversion screens, each with the demo's sample files taken into its list as an operator
// would drop them.

#include "JexShots.h"

#include "CJexGrmnk.h"
#include "CJexGrmnl.h"
#include "CJexSdmn.h"
#include "CUTCldl.h"
#include "CUTDodl.h"

#include <QDir>

namespace {

QStringList DemoFiles(const char* folder, const char* pattern)
{
    QDir dir(QDir::current().filePath(QString("Data/ECR_Def/Eastgate/") + folder));
    QStringList paths;
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// Each screen fills its list once it has started, as after a drop.
template <typename Screen, typename Fill>
class CShot : public Screen {
public:
    template <typename... Args>
    explicit CShot(Fill fill, Args... args) : Screen(args...), m_fill(fill) {}
    void setVisible(bool visible) override
    {
        Screen::setVisible(visible);
        if (visible && !m_filled) {
            m_filled = true;
            m_fill(*this);
        }
    }

private:
    Fill m_fill;
    bool m_filled = false;
};

template <typename Screen, typename Fill, typename... Args>
std::unique_ptr<QWidget> Make(Fill fill, Args... args)
{
    return std::make_unique<CShot<Screen, Fill>>(fill, args...);
}

const JexShotRegistrar kGrmnl("grmnl", [] {
    return Make<CJexGrmnl>([](CJexGrmnl& s) { s.AddFiles(DemoFiles("PrtLogo", "ORLAK_TOP.BMP")); }, 2, nullptr);
});
const JexShotRegistrar kGrmnk("grmnk", [] {
    return Make<CJexGrmnk>([](CJexGrmnk& s) { s.AddFiles(DemoFiles("TchKey", "K0*.BMP")); }, 1, nullptr);
});
const JexShotRegistrar kSdmn("sdmn", [] {
    return Make<CJexSdmn>([](CJexSdmn& s) { s.AddFiles(DemoFiles("ECRSound", "*.WAV"), false); }, nullptr);
});

// The two boxes of a conversion: the question before leaving with files in the list, and the end
// of a conversion with the file it wrote.
const JexShotRegistrar kUtcldl("utcldl", [] { return std::make_unique<CUTCldl>(nullptr); });
const JexShotRegistrar kUtdodl("utdodl", [] {
    return std::make_unique<CUTDodl>(nullptr, QDir::current().filePath("Data/ECR_Def/Eastgate/PROGRAM/FILE910P.DAT") +
                                                  " written with 12 buttons.");
});

} // namespace

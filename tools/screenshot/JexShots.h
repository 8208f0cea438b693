#pragma once
// The screens jex_screenshot can show. Each subsystem registers its own in a file of its own
// (shots_<subsystem>.cpp), so adding a screen never touches another subsystem's list:
//
//     static const JexShotRegistrar kBrmn("brmn", [] { return std::make_unique<CJexBrmn>(nullptr); });
//
// A maker runs in the installation folder (the current folder) after the application and the
// message-box service are set up; it returns the top-level widget to photograph, not yet shown.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

using JexShotMaker = std::function<std::unique_ptr<QWidget>()>;

struct JexShot {
    const char* name;
    JexShotMaker make;
};

// Every registered screen, in registration order.
std::vector<JexShot>& JexShots();

struct JexShotRegistrar {
    JexShotRegistrar(const char* name, JexShotMaker make) { JexShots().push_back({name, std::move(make)}); }
};

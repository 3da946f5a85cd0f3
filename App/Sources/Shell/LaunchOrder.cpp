#include "Shell/LaunchOrder.h"

#include <QtGlobal>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

const std::vector<QString>& LaunchOrder::names()
{
    static const std::vector<QString> names{
        u"appearance"_s,          // the app follows the appearance setting
        u"panel shortcut"_s,      // the global shortcut toggles the panel
        u"settings callbacks"_s,  // index settings, panel level, docking
        u"start library"_s,       // returns at once; the first snapshot comes later
        u"mounts"_s,              // a mounted volume retries the unavailable folders
        u"menu"_s,                // the window actions every menu shares
        u"app keys"_s,            // Ctrl+Q and Ctrl+,
        u"app mode"_s,            // makes the panel (and the opener) on first use
        u"app mode callback"_s,
        u"panel menu"_s,       // the panel's own menu, with its squash item
        u"state callbacks"_s,  // About and the settings window
        u"status item"_s,
        u"status item flags"_s,  // #p0 items, quiet, dot
        u"status item callbacks"_s,
        u"check menu bar icon"_s,  // a hidden icon comes back when nothing else reaches the panel
        u"status item look"_s,
        u"menu bar icon callback"_s,
        u"refresh callback"_s,  // each snapshot: previews and the #p0 dot
        u"answer other copies"_s,
        u"updates"_s,
        u"offer welcome"_s,
        u"adopt shared preview"_s,
        u"restore place"_s,  // and show the panel when it was shown at the last quit
    };
    return names;
}

void LaunchOrder::set(const QString& name, std::function<void()> step)
{
    Q_ASSERT(std::find(names().begin(), names().end(), name) != names().end());
    std::erase_if(m_steps, [&name](const Step& given) { return given.first == name; });
    m_steps.emplace_back(name, std::move(step));
}

void LaunchOrder::run(const std::function<void(const QString&)>& observe) const
{
    for (const QString& name : names())
        for (const Step& step : m_steps)
            if (step.first == name && step.second) {
                if (observe) observe(name);
                step.second();
            }
}

}  // namespace quorlen

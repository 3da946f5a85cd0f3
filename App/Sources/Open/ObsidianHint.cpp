/*
 * Shows the plugin hint until it is answered: `offer` raises the flag, and `dismiss` records the
 * answer and lowers it.
 */
#include "Open/ObsidianHint.h"

#include "Model/Preferences.h"
#include "Open/ObsidianLink.h"

namespace quorlen {

ObsidianHint::ObsidianHint(Preferences& prefs, std::function<void(const QUrl&)> openPage,
                           QObject* parent)
    : QObject(parent), m_prefs(prefs), m_openPage(std::move(openPage))
{
}

void ObsidianHint::offer()
{
    if (m_prefs.obsidianHintDone() || m_showing) return;
    m_showing = true;
    emit showingChanged();
}

void ObsidianHint::dismiss(bool getting)
{
    // Recorded before the signal, so a slot that calls `offer` again does not bring the hint back.
    m_prefs.setObsidianHintDone(true);
    if (m_showing) {
        m_showing = false;
        emit showingChanged();
    }
    if (getting && m_openPage) m_openPage(ObsidianLink::pluginPage());
}

}  // namespace quorlen

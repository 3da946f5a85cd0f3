// What the store works out from its settings: the engine's settings, the usable file names, the
// way back to a hidden menu-bar icon, launch at login and the older shared preview command.
#include "Model/Preferences.h"

#include "LoginItem.h"
#include "Model/PreferenceKeys.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen {

Preferences::System Preferences::standardSystem()
{
    System system;
    system.loginItemEnabled = [] { return LoginItem::enabled(u"quorlen"_s); };
    system.setLoginItem = [](bool on) {
        return LoginItem::setEnabled(u"quorlen"_s, QCoreApplication::applicationFilePath(), on);
    };
    return system;
}

IndexSettings Preferences::indexSettings() const
{
    return IndexSettings(m_globalIgnores, m_honourGitignore, m_staleDays, m_changelogProjects,
                         m_ownership, referencesName(), m_micrositesAreProjects, m_notSites,
                         m_draftNoteFields, m_wellKnownOff, m_folderNames);
}

QString Preferences::sanitisedName(const QString& typed, const QString& fallback)
{
    // Trimmed of every kind of white space, line breaks included: a name typed with a line break
    // at its end would otherwise make a file whose name ends in one.
    const QString name = typed.trimmed();
    if (name.isEmpty() || name.startsWith(u'/')) return fallback;
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            return fallback;
    for (const QString& piece : name.split(u'/'))
        if (piece.isEmpty() || piece == u"."_s || piece == u".."_s) return fallback;
    return name;
}

QString Preferences::newTasksName() const
{
    return sanitisedName(m_newTasksFile, u"TODO.md"_s);
}

QString Preferences::referencesName() const
{
    return sanitisedName(m_referencesFile, IndexSettings::defaultReferenceFile);
}

bool Preferences::hasOtherWayIn() const
{
    if (m_showInDock) return true;
    return m_system.panelShortcutSet && m_system.panelShortcutSet();
}

void Preferences::applyAppearance()
{
    if (m_system.applyAppearance) m_system.applyAppearance(m_appearance);
}

void Preferences::checkMenuBarIcon()
{
    if (m_menuBarIcon != MenuBarIcon::hidden || hasOtherWayIn()) return;
    const auto shown = PreferenceKeys::menuBarIconShown.find(SettingsReader(*m_settings));
    setMenuBarIcon(shown && *shown != MenuBarIcon::hidden ? *shown : MenuBarIcon::monochrome);
    setIconCameBack(true);
}

void Preferences::setLaunchAtLogin(bool on)
{
    if (m_system.setLoginItem) {
        const auto done = m_system.setLoginItem(on);
        if (!done && m_system.log) m_system.log(u"Launch at login: "_s + done.error());
    }
    const bool enabled = m_system.loginItemEnabled && m_system.loginItemEnabled();
    store(m_launchAtLogin, enabled, &Preferences::launchAtLoginChanged);
}

void Preferences::adoptSharedPreview(const std::vector<RootPath>& sites)
{
    if (!m_sharedHugoPreview) return;
    RootPathStrings commands = m_previewCommands;
    for (const RootPath& site : sites)
        if (!commands.contains(site)) commands.insert(site, *m_sharedHugoPreview);
    if (commands != m_previewCommands) setPreviewCommands(commands);
    setSharedHugoPreview(std::nullopt);
    m_settings->remove(PreferenceKeys::sharedHugoPreview.name());
}

}  // namespace quorlen

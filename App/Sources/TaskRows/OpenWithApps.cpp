/*
 * Answers which applications open a file from a cache keyed by MIME type name. The cache fills one
 * type at a time and is emptied when the provider hands over a different reading.
 */
#include "TaskRows/OpenWithApps.h"

#include "Open/XdgApps.h"

#include <QMimeDatabase>

namespace quorlen {

OpenWithApps::OpenWithApps(Installed installed) : m_installed(std::move(installed)) {}

std::vector<ItemActions::App> OpenWithApps::apps(const QUrl& file)
{
    const std::shared_ptr<const XdgApps> installed = m_installed ? m_installed() : nullptr;
    if (!installed) return {};
    // Holding m_read keeps the old reading alive, so a new one can't reuse its address and pass
    // for it.
    if (installed != m_read) {
        m_byType.clear();
        m_read = installed;
    }
    // Matching by extension goes by the name alone, so the file is not read.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(file.toLocalFile(), QMimeDatabase::MatchExtension);
    const auto known = m_byType.constFind(type.name());
    if (known != m_byType.constEnd()) return *known;

    ++m_lookups;
    std::vector<ItemActions::App> apps;
    for (const DesktopEntry* entry : installed->openWith(type))
        apps.push_back({QUrl::fromLocalFile(entry->location), entry->name});
    m_byType.insert(type.name(), apps);
    return apps;
}

}  // namespace quorlen

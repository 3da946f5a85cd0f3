#include "TaskRows/OpenWithApps.h"

#include "Open/XdgApps.h"

#include <QCollator>
#include <QMimeDatabase>

#include <algorithm>

namespace quorlen {

OpenWithApps::OpenWithApps(Installed installed) : m_installed(std::move(installed)) {}

std::vector<ItemActions::App> OpenWithApps::apps(const QUrl& file)
{
    const std::shared_ptr<const XdgApps> installed = m_installed ? m_installed() : nullptr;
    if (!installed) return {};
    if (installed != m_read) {
        m_byType.clear();
        m_read = installed;
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file.toLocalFile());
    const auto known = m_byType.constFind(type.name());
    if (known != m_byType.constEnd()) return *known;

    ++m_lookups;
    QStringList types{type.name()};
    types << type.allAncestors();
    const DesktopEntry* preferred = installed->defaultFor(types);
    std::vector<const DesktopEntry*> rest;
    for (const DesktopEntry* entry : installed->appsFor(types))
        if (entry != preferred && !entry->noDisplay) rest.push_back(entry);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::ranges::stable_sort(rest, [&](const DesktopEntry* a, const DesktopEntry* b) {
        return collator.compare(a->name, b->name) < 0;
    });
    std::vector<ItemActions::App> apps;
    if (preferred) apps.push_back({QUrl::fromLocalFile(preferred->location), preferred->name});
    for (const DesktopEntry* entry : rest)
        apps.push_back({QUrl::fromLocalFile(entry->location), entry->name});
    m_byType.insert(type.name(), apps);
    return apps;
}

}  // namespace quorlen

#pragma once

#include "TaskRows/ItemActions.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace quorlen {

class XdgApps;

// The applications that can open a file, as the "Open With" menu lists them: the type's
// default application first, then the others by name. Looked up in the installed applications
// once per MIME type and kept until the installed applications are read again.
class OpenWithApps {
public:
    using Installed = std::function<std::shared_ptr<const XdgApps>()>;

    explicit OpenWithApps(Installed installed);

    std::vector<ItemActions::App> apps(const QUrl& file);
    // How many lookups were made (each one a walk through the installed applications).
    qsizetype lookups() const { return m_lookups; }

private:
    Installed m_installed;
    std::shared_ptr<const XdgApps> m_read;  // the reading the cache was filled from
    QHash<QString, std::vector<ItemActions::App>> m_byType;
    qsizetype m_lookups = 0;
};

}  // namespace quorlen

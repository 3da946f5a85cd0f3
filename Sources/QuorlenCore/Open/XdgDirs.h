#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorlen {

// Where the XDG base-directory rules put application entries and "mimeapps.list" files, worked
// out from the environment's values, most important first.
struct XdgDirs {
    QString dataHome;
    QStringList dataDirs;
    QString configHome;
    QStringList configDirs;
    QStringList desktops;    // XDG_CURRENT_DESKTOP's names, lower-cased
    QStringList exportDirs;  // flatpak's and snap's data folders, searched after the others

    // `variable` answers an environment variable (none when unset); `home` is the home folder.
    // Relative paths in the variables are ignored, as the rules say. `systemExports`: the
    // system-wide flatpak and snap data folders.
    static XdgDirs make(const std::function<std::optional<QString>(const char*)>& variable,
                        const QString& home, const QStringList& systemExports = defaultExports());
    static QStringList defaultExports();

    // Every "applications" folder, in the order an id is looked up.
    QStringList applicationDirs() const;
    // Every "mimeapps.list" (and desktop-specific "<desktop>-mimeapps.list") that may exist,
    // in the order their choices count.
    QStringList mimeappsFiles() const;

    bool operator==(const XdgDirs&) const = default;
};

}  // namespace quorlen

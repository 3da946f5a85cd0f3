/*
 * Turns environment values into ordered folder lists, then derives the places to look for
 * application entries and default-application files. The make step reads the variables, fills gaps
 * with fallbacks, trims trailing slashes and adds export folders not already listed. The two list
 * builders only join names onto those fields, so the order set here is the order of precedence.
 */
#include "Open/XdgDirs.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Keeps the first of equal paths and drops relative and empty ones; the fallback applies when
// nothing is left, so ":bin" counts like an unset variable.
QStringList absolutePaths(const std::optional<QString>& value, const QStringList& fallback)
{
    QStringList paths;
    if (value)
        for (const QString& path : value->split(u':', Qt::SkipEmptyParts))
            if (path.startsWith(u'/') && !paths.contains(path)) paths << path;
    return paths.isEmpty() ? fallback : paths;
}

// Stops at one character so that the root "/" does not become an empty path.
QString trimmedSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

}  // namespace

QStringList XdgDirs::defaultExports()
{
    return {QStringLiteral("/var/lib/flatpak/exports/share"),
            QStringLiteral("/var/lib/snapd/desktop")};
}

XdgDirs XdgDirs::make(const std::function<std::optional<QString>(const char*)>& variable,
                      const QString& home, const QStringList& systemExports)
{
    XdgDirs dirs;
    // Taking the first entry is valid because the one-element fallback keeps the list from being
    // empty.
    dirs.dataHome = absolutePaths(variable("XDG_DATA_HOME"), {home + u"/.local/share"_s}).first();
    dirs.dataDirs =
        absolutePaths(variable("XDG_DATA_DIRS"), {u"/usr/local/share"_s, u"/usr/share"_s});
    dirs.configHome = absolutePaths(variable("XDG_CONFIG_HOME"), {home + u"/.config"_s}).first();
    dirs.configDirs = absolutePaths(variable("XDG_CONFIG_DIRS"), {u"/etc/xdg"_s});
    if (const auto desktops = variable("XDG_CURRENT_DESKTOP"))
        for (const QString& desktop : desktops->split(u':', Qt::SkipEmptyParts))
            dirs.desktops << desktop.toLower();
    // Trimming comes before the export folders are compared below, so "/usr/share/" and
    // "/usr/share" count as the same folder.
    for (QString& dir : dirs.dataDirs) dir = trimmedSlash(dir);
    for (QString& dir : dirs.configDirs) dir = trimmedSlash(dir);
    dirs.dataHome = trimmedSlash(dirs.dataHome);
    dirs.configHome = trimmedSlash(dirs.configHome);
    // Apps installed by flatpak or snap live in folders their packages add to XDG_DATA_DIRS at
    // login; a session started without that still finds them here.
    QStringList exports = {dirs.dataHome + u"/flatpak/exports/share"_s};
    exports << systemExports;
    for (const QString& dir : exports)
        if (dir != dirs.dataHome && !dirs.dataDirs.contains(trimmedSlash(dir)))
            dirs.exportDirs << trimmedSlash(dir);
    return dirs;
}

QStringList XdgDirs::applicationDirs() const
{
    QStringList dirs = {dataHome + u"/applications"_s};
    for (const QString& dir : dataDirs) dirs << dir + u"/applications"_s;
    for (const QString& dir : exportDirs) dirs << dir + u"/applications"_s;
    return dirs;
}

QStringList XdgDirs::mimeappsFiles() const
{
    QStringList folders = {configHome};
    folders << configDirs << dataHome + u"/applications"_s;
    for (const QString& dir : dataDirs) folders << dir + u"/applications"_s;
    QStringList files;
    // Within one folder the desktop-specific files come before the plain one, in the order of the
    // desktop names; a later folder's specific file still ranks below an earlier folder's plain
    // one.
    for (const QString& folder : folders) {
        for (const QString& desktop : desktops)
            files << folder + u"/"_s + desktop + u"-mimeapps.list"_s;
        files << folder + u"/mimeapps.list"_s;
    }
    return files;
}

}  // namespace quorlen

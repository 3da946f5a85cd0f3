#pragma once

#include "Open/DesktopEntry.h"
#include "Open/MimeApps.h"
#include "Open/XdgDirs.h"

#include <QHash>
#include <QMimeType>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlen {

// The installed applications as the XDG rules describe them: every application entry of the
// "applications" folders (the first folder holding an id wins, and a Hidden entry there hides
// the id), and the "mimeapps.list" files with the default apps and the user's added and removed
// associations. Read once, then asked without touching the disk.
class XdgApps {
public:
    // Reads every folder and list that `dirs` names; folders and files that are missing or
    // unreadable count as empty, and broken entries are skipped.
    static XdgApps read(const XdgDirs& dirs);
    // One entry file; none when missing, unreadable or broken.
    static std::optional<DesktopEntry> load(const QString& path, const QString& id = {});
    // The entry a desktop id finds in the folders (ids ending in "*" are prefixes, their
    // matches taken in name order); none when it is missing or hidden. Reads only the few files
    // that could match, for a lookup before the whole read is done.
    static std::optional<DesktopEntry> find(const XdgDirs& dirs, const QStringList& ids);

    // The visible entry of a desktop id ("code.desktop"), or none.
    const DesktopEntry* entry(const QString& id) const;
    // The first of `ids` (without ".desktop"; "*" as in `find`) that is installed.
    const DesktopEntry* first(const QStringList& ids) const;
    // The default app for the first of `types` (a MIME type and its ancestors) that has one:
    // the lists' defaults first, then the first associated app.
    const DesktopEntry* defaultFor(const QStringList& types) const;
    // Every app that can open one of `types`: the added associations, then the entries that
    // name the type, less the removed associations; each once.
    std::vector<const DesktopEntry*> appsFor(const QStringList& types) const;
    // The apps an Open With list shows for a file of `type`: its default first, then every
    // other visible app for the type or its ancestors by name.
    std::vector<const DesktopEntry*> openWith(const QMimeType& type) const;

    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, DesktopEntry> m_entries;  // visible entries by id
    QStringList m_order;                     // their ids in folder order
    std::vector<MimeApps> m_lists;           // in the order their choices count
};

}  // namespace quorlen

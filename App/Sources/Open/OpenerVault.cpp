// Obsidian vaults and the companion plugin's state in them.
#include "Open/ObsidianLink.h"
#include "Open/Opener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorlen {

std::optional<QString> Opener::vault(const QString& file)
{
    // The walk starts in the file's own folder: for "/home/a/vault/sub/x.md" it looks in
    // "/home/a/vault/sub", then "/home/a/vault". It ends before "/", which is not looked at.
    QString folder = QFileInfo(QDir::cleanPath(file)).path();
    while (folder != u"/" && !folder.isEmpty() && folder != u".") {
        // `exists` follows links and is false for a dangling one, so the second test lets such a
        // link mark a vault too.
        if (QFileInfo::exists(folder + u"/.obsidian"_s) ||
            QFileInfo(folder + u"/.obsidian"_s).isSymLink())
            return folder;
        folder = QFileInfo(folder).path();
    }
    return std::nullopt;
}

Opener::Plugin Opener::plugin(const QString& vault)
{
    const QString settings = vault + u"/.obsidian"_s;
    QFile list(settings + u"/community-plugins.json"_s);
    if (!list.open(QIODevice::ReadOnly)) return Plugin::missing;
    const QJsonDocument document = QJsonDocument::fromJson(list.readAll());
    if (!document.isArray()) return Plugin::missing;
    QStringList enabled;
    for (const QJsonValue& id : document.array()) {
        // One id that is not a string discards the whole list.
        if (!id.isString()) return Plugin::missing;
        enabled << id.toString();
    }
    bool found = false;
    for (const QString& id : ObsidianLink::pluginIDs()) {
        if (!enabled.contains(id)) continue;
        QFile manifest(settings + u"/plugins/"_s + id + u"/manifest.json"_s);
        if (!manifest.open(QIODevice::ReadOnly)) continue;
        // An enabled plugin counts as found once its manifest can be opened. If its version does
        // not open lines, the loop still tries the other ids, and `outdated` is the answer only
        // when none of them does.
        found = true;
        const QJsonObject object = QJsonDocument::fromJson(manifest.readAll()).object();
        const QString version = object.value(u"version"_s).isString()
                                    ? object.value(u"version"_s).toString()
                                    : QString();
        if (ObsidianLink::pluginOpensLines(id, version)) return Plugin::opensLines;
    }
    return found ? Plugin::outdated : Plugin::missing;
}

}  // namespace quorlen

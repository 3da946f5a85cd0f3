#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quorlen {

// An application entry of the XDG desktop-entry format (a ".desktop" file): the keys of its
// [Desktop Entry] group that opening files needs, and its Exec line turned into an argument
// list.
struct DesktopEntry {
    // The thing handed to an app: a local file (path and file URL) or any URL.
    struct Target {
        QString path;  // empty for a URL that names no local file
        QUrl url;
        static Target file(const QString& path);
        static Target link(const QUrl& url);
    };

    QString id;        // the desktop id ("code.desktop"), set by whoever found the file
    QString location;  // the file's path, set likewise
    QString name;
    QString exec;
    QString icon;
    QStringList mimeTypes;
    bool hidden = false;     // the user deleted it: it hides entries of the same id below it
    bool noDisplay = false;  // installed but kept out of menus
    bool terminal = false;   // needs a terminal to run in

    // The entry of an application file's text; none for a file with no [Desktop Entry] group,
    // of another type, or without a name or Exec line (unless it is Hidden, which needs
    // neither).
    static std::optional<DesktopEntry> parse(QStringView text);

    // The program and its arguments that open `target`: the Exec line split as the format
    // quotes it, with its field codes (%f %F %u %U %i %c %k %%) filled in. None when the line
    // is empty or takes no file or URL, or takes only a file and the target is no local file.
    std::optional<QStringList> command(const Target& target) const;

    bool operator==(const DesktopEntry&) const = default;
};

}  // namespace quorlen

#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace quorlen {

class Clock;
class PrivateFolder;

// The copies' folder that hands a clipboard image or copied files to a coding-agent session by
// path: the media are written there under plain names, and the paths written are what goes on
// the clipboard. The folder is the user's own private folder in /tmp; copies are kept a day.
// Every call does file work and belongs off the interface thread.
class CopyForClaude {
public:
    // An image's bytes as they are to be saved, and the extension that matches them.
    struct Image {
        QByteArray bytes;
        QString ext;
        bool screenshot = false;
    };

    CopyForClaude(QString folder, quint32 owner, const Clock& clock);
    // The current user's copies' folder.
    explicit CopyForClaude(const Clock& clock);

    // Whether copies are offered at all: not when the app runs sandboxed
    // (APP_SANDBOX_CONTAINER_ID set). Read once per process.
    static bool offered();

    const QString& folder() const { return m_folder; }

    // The image under its dated name ("screenshot-2026-03-05-0907.png"), in the zone's local
    // time; its path, or nothing when it could not be written.
    QStringList writeImage(const Image& image, const QDateTime& date, const QTimeZone& zone) const;
    // The image of a single copied image file, named after that file with the image's extension.
    QStringList writeFileImage(const QString& fileName, const Image& image) const;
    // Each file or folder that exists, copied whole under its plain name and dated now; the
    // paths of those copied, in order.
    QStringList writeFiles(const QStringList& paths) const;
    // Deletes the copies one day old or older (by their own time; unreadable counts as now).
    void prune() const;

    // The clipboard text for the paths: one per line, no final line feed.
    static QString pasteText(const QStringList& paths);

private:
    struct Open;
    std::optional<Open> open() const;
    void prune(const PrivateFolder& folder) const;

    QString m_folder;
    quint32 m_owner = 0;
    const Clock& m_clock;
};

}  // namespace quorlen

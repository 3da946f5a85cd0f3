#pragma once

#include "Clipboard/AnswerDrop.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorlen {

// The answers folder beside the index, where each "Send to Session" leaves one answer file for
// the agent session's companion to read and delete. Files never taken are pruned at launch.
class AnswerDrops {
public:
    // Files older than this many seconds are pruned; one exactly this old stays.
    static constexpr qint64 maxAge = 604800;

    explicit AnswerDrops(QString folder) : m_folder(std::move(folder)) {}
    // The app's own answers folder ("answers", or "index.answers" under `--store`), fixed for
    // the life of the process.
    static const QString& directory();

    const QString& folder() const { return m_folder; }

    // Writes the record as a new "<UUID>.json" file, whole or not at all; its path, or none
    // (logged as "Send to Session: " and the reason).
    std::optional<QString> write(const AnswerDrop& drop) const;
    // Deletes every direct entry of the folder more than `maxAge` old by its own modification
    // time, links and folders included, never following a link. Reports nothing.
    void prune(const QDateTime& now) const;

private:
    QString m_folder;
};

}  // namespace quorlen

#pragma once

#include "Clipboard/QuestionList.h"
#include "Text/JsonValue.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorlen {

class Clock;

// The side file that records, one JSON line per event, what became of each copy that carried
// questions from an agent session: its arrival, the copying or sending of its answers, and the
// session taking them. Append-only; lines are pruned by age at launch. Nothing here reports a
// failure: a line that cannot be written is lost alone.
class QuestionLog {
public:
    // Lines this many seconds old or older are pruned at launch.
    static constexpr double maxAge = 2592000;

    enum class Event { arrived, copyAnswers, sendToSession, taken };
    static QString toRaw(Event event);

    // One line of the log; absent fields are left out of it.
    struct Entry {
        QDateTime at;
        Event event = Event::arrived;
        QUuid copy;
        std::optional<bool> marked;
        std::optional<qsizetype> questions;
        std::optional<qsizetype> answered;
        std::optional<QString> folder;
        std::optional<QString> session;
        std::optional<QString> caption;
        // An entry with only the fields every event writes.
        static Entry make(QDateTime at, Event event, QUuid copy);
        JsonValue toJson() const;
    };

    QuestionLog(QString path, const Clock& clock) : m_path(std::move(path)), m_clock(clock) {}
    // The app's own log ("questions.jsonl", or "index.questions.jsonl" under `--store`), fixed
    // for the life of the process.
    static const QString& url();

    const QString& path() const { return m_path; }

    void arrived(const QUuid& copy, const QuestionList& questions,
                 const std::optional<QString>& filedFolder, QStringView home) const;
    // `event` is copyAnswers or sendToSession.
    void answered(const QUuid& copy, Event event, const QuestionList& questions,
                  const QuestionList::Answers& answers) const;
    void taken(const QUuid& copy) const;
    // Drops the lines `maxAge` old or older; a log whose lines are all younger is left as it is.
    void prune() const;

private:
    void append(const Entry& entry) const;
    QString m_path;
    const Clock& m_clock;
};

}  // namespace quorlen

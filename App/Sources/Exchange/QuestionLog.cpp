/*
 * Appends one JSON object per event to a log file, each carrying the copy's UUID, so the events of
 * one copy can be matched up. arrived(), answered() and taken() start from Entry::make() with the
 * clock's time, fill in what their event knows and pass through append(); prune() works on the
 * same path. No entries are kept in memory, and the clock must outlive the object.
 */
#include "Exchange/QuestionLog.h"

#include "Clipboard/CopyMarker.h"
#include "Model/Clock.h"
#include "Model/JSONLines.h"
#include "Model/LibraryPaths.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString QuestionLog::toRaw(Event event)
{
    // These strings end up in the file, so changing one makes new lines differ from those already
    // written.
    switch (event) {
        case Event::arrived:
            return u"arrived"_s;
        case Event::copyAnswers:
            return u"copy-answers"_s;
        case Event::sendToSession:
            return u"send-to-session"_s;
        case Event::taken:
            return u"taken"_s;
    }
    return QString();
}

const QString& QuestionLog::url()
{
    static const QString path = LibraryPaths::standard().questionLog();
    return path;
}

QuestionLog::Entry QuestionLog::Entry::make(QDateTime at, Event event, QUuid copy)
{
    Entry entry;
    entry.at = std::move(at);
    entry.event = event;
    entry.copy = copy;
    return entry;
}

JsonValue QuestionLog::Entry::toJson() const
{
    JsonValue::Object object{
        {u"at"_s, JSONLines::stamp(at)},
        {u"event"_s, toRaw(event)},
        {u"copy"_s, copy.toString(QUuid::WithoutBraces).toUpper()},
    };
    // Optional fields are written only when set, so a false mark or a count of zero stays distinct
    // from an absent field.
    if (marked) object[u"marked"_s] = *marked;
    if (questions) object[u"questions"_s] = static_cast<long long>(*questions);
    if (answered) object[u"answered"_s] = static_cast<long long>(*answered);
    if (folder) object[u"folder"_s] = *folder;
    if (session) object[u"session"_s] = *session;
    if (caption) object[u"caption"_s] = *caption;
    return object;
}

void QuestionLog::append(const Entry& entry) const
{
    JSONLines::append(entry.toJson(), m_path);
}

void QuestionLog::arrived(const QUuid& copy, const QuestionList& questions,
                          const std::optional<QString>& filedFolder, QStringView home) const
{
    // With no caption, or one that doesn't parse, the entry gets no session and falls back to the
    // filed folder.
    const auto marker = questions.caption ? CopyMarker::parse(*questions.caption) : std::nullopt;
    Entry entry = Entry::make(m_clock.now(), Event::arrived, copy);
    entry.marked = questions.isMarked();
    entry.questions = static_cast<qsizetype>(questions.questions.size());
    // A path in the marker wins over the folder the copy was filed under; a scope that isn't a
    // path is passed over. With neither, the folder field is left out.
    if (marker && marker->scope && CopyMarker::isPath(*marker->scope)) {
        entry.folder = CopyMarker::expand(*marker->scope, home);
    } else {
        entry.folder = filedFolder;
    }
    if (marker) entry.session = marker->sender;
    entry.caption = questions.caption;
    append(entry);
}

void QuestionLog::answered(const QUuid& copy, Event event, const QuestionList& questions,
                           const QuestionList::Answers& answers) const
{
    const auto n = static_cast<qsizetype>(questions.questions.size());
    qsizetype count = 0;
    // Answers are looked up by question index. With 3 questions, an answer at 0 and an empty one
    // at 2, index 1 is missing and 2 doesn't count, so 1 of 3 is logged.
    for (qsizetype i = 0; i < n; ++i) {
        const auto found = answers.find(i);
        if (found != answers.end() && !found->second.isEmpty()) ++count;
    }
    Entry entry = Entry::make(m_clock.now(), event, copy);
    entry.questions = n;
    entry.answered = count;
    append(entry);
}

void QuestionLog::taken(const QUuid& copy) const
{
    append(Entry::make(m_clock.now(), Event::taken, copy));
}

void QuestionLog::prune() const
{
    JSONLines::prune(m_path, maxAge, m_clock.now());
}

}  // namespace quorlen

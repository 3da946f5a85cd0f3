// Questions and answers on a copy: choosing answers, copying them out or sending them to the
// agent session that asked, and following the answer file until the session takes it; the
// triage card's notes, its summary, and filing a copy by hand.
#include "Clipboard/ClipboardController.h"
#include "Exchange/AnswerDrops.h"
#include "Exchange/QuestionLog.h"

#include "Model/Clock.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace quorlen {

// While the folder is unset sendAnswers does nothing, and while the log is unset no event is
// recorded.
void ClipboardController::setExchange(QString answersFolder, QString questionLog)
{
    m_answersFolder = std::move(answersFolder);
    m_questionLog = std::move(questionLog);
}

// The entry passed in only supplies the id. The change goes to the stored copy, and an id no
// longer stored is ignored; the other setters here work the same way.
void ClipboardController::toggleQA(const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    copy->qa = !copy->qa;
    changed();
}

void ClipboardController::choose(const QString& choice, qsizetype question, const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    const auto found = copy->answers.find(question);
    QuestionList::Answer answer;
    if (found != copy->answers.end()) answer = found->second;
    // A second click on the same choice unpicks it; the note stays.
    answer.choice = answer.choice == choice ? std::nullopt : std::optional(choice);
    // Picking "A" stores "A", picking "B" replaces it, and picking "B" again leaves no choice.
    copy->answers[question] = answer;
    changed();
}

void ClipboardController::setNote(const QString& note, qsizetype question, const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    // Indexing creates an answer without a choice if the question had none, so a note can come
    // first.
    copy->answers[question].note = note;
    changed();
}

// The same UTF-8 bytes go under both plain text types, for readers that ask for only one of them.
// The scope type is added only when the project resolves to a folder.
std::unique_ptr<QMimeData> ClipboardController::plainItem(
    const QString& text, const std::optional<RootPath>& project) const
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray utf8 = text.toUtf8();
    data->setData(ClipTypes::plainUtf8, utf8);
    data->setData(ClipTypes::plain, utf8);
    if (const auto scope = folderOf(project)) data->setData(ClipTypes::scope, scope->toUtf8());
    return data;
}

void ClipboardController::copyAnswers(const Entry& entry)
{
    if (!entry.questions) return;
    const QString text = entry.questions->answers(entry.answers);
    // With no answers the clipboard keeps what it holds, and nothing is logged or flashed.
    if (text.isEmpty()) return;
    writeOwn(plainItem(text, entry.project));
    if (m_questionLog)
        QuestionLog(*m_questionLog, m_clock)
            .answered(entry.id, QuestionLog::Event::copyAnswers, *entry.questions, entry.answers);
    flash(m_answersCopied, entry.id);
}

// Only questions with a caption can give a record, since the caption is part of what is sent.
std::optional<AnswerDrop> ClipboardController::answerRecord(const Entry& entry) const
{
    if (!entry.questions || !entry.questions->caption) return std::nullopt;
    return AnswerDrop::make(entry.questions->caption, entry.questions->answers(entry.answers),
                            folderOf(entry.project), home, m_clock.now());
}

bool ClipboardController::canSendAnswers(const Entry& entry) const
{
    return answerRecord(entry).has_value();
}

// Compares the text sent with the answers as they are now. Changing an answer after sending brings
// back "Send to Session", and changing it back shows the state of the earlier send again.
QString ClipboardController::sendTitle(const Entry& entry) const
{
    const auto sent = m_sentAnswers.find(entry.id);
    if (sent != m_sentAnswers.end() && entry.questions &&
        sent->second.text == entry.questions->answers(entry.answers))
        return sent->second.waiting ? QStringLiteral("Waiting for Session")
                                    : QStringLiteral("Session Has Them");
    return QStringLiteral("Send to Session");
}

void ClipboardController::sendAnswers(const Entry& entry)
{
    const auto record = answerRecord(entry);
    if (!record || !m_answersFolder) return;
    // An earlier file the session has not taken yet is replaced by the new one.
    if (const auto sent = m_sentAnswers.find(entry.id);
        sent != m_sentAnswers.end() && sent->second.waiting)
        QFile::remove(sent->second.file);
    const auto file = AnswerDrops(*m_answersFolder).write(*record);
    if (!file) {
        QApplication::beep();
        return;
    }
    // Stored before followAnswers runs, which looks the record up at once if the file has already
    // been taken.
    m_sentAnswers[entry.id] = Sent{record->answers, *file, true};
    if (m_questionLog)
        QuestionLog(*m_questionLog, m_clock)
            .answered(entry.id, QuestionLog::Event::sendToSession, *entry.questions, entry.answers);
    emit entriesChanged();
    followAnswers(entry.id, *file);
}

// Checks for the file again after each takenPoll until it has disappeared, which counts as taken.
// The timer holds a guarded pointer, as it may fire after the controller is gone.
void ClipboardController::followAnswers(const QUuid& id, const QString& file)
{
    if (QFileInfo::exists(file)) {
        QPointer<ClipboardController> self(this);
        m_polls[file] = m_timers->after(takenPoll, [self, id, file] {
            if (self) self->followAnswers(id, file);
        });
        return;
    }
    m_polls.erase(file);
    // Taken: the answers of this send only, not of a later one that replaced it.
    const auto sent = m_sentAnswers.find(id);
    // If a second send replaced file a with file b, the poll of a finds its file gone but the
    // record naming b. It stops here, and b stays marked as waiting.
    if (sent == m_sentAnswers.end() || sent->second.file != file) return;
    sent->second.waiting = false;
    if (m_questionLog) QuestionLog(*m_questionLog, m_clock).taken(id);
    emit entriesChanged();
}

void ClipboardController::unfold(qsizetype index, const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    // A set holds the indexes, so unfolding an item twice changes nothing in it.
    copy->unfolded.insert(int(index));
    changed();
}

void ClipboardController::setTriageNote(const QString& note, qsizetype index, const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    copy->notes[index] = note;
    changed();
}

// Writes one line for each item with a decision or a note, under the item's own number rather than
// its index. Item 3 decided as "Keep" with the note " later " gives "3. Keep, later"; with the
// note alone it gives "3. later", and with neither it is left out.
QString ClipboardController::triageSummary(const Entry& entry)
{
    if (!entry.triage) return {};
    QStringList lines;
    const auto& items = entry.triage->items;
    for (qsizetype index = 0; index < qsizetype(items.size()); ++index) {
        const auto found = entry.notes.find(index);
        QString note = found == entry.notes.end() ? QString() : found->second;
        // Only spaces and tabs are trimmed at the ends; line breaks in a note stay.
        qsizetype from = 0, to = note.size();
        while (from < to && (note[from] == u' ' || note[from] == u'\t')) ++from;
        while (to > from && (note[to - 1] == u' ' || note[to - 1] == u'\t')) --to;
        note = note.mid(from, to - from);
        const QString number = QString::number(items[index].number) + QStringLiteral(". ");
        const auto decided = entry.decided.find(index);
        if (decided != entry.decided.end())
            lines << number + title(decided->second) +
                         (note.isEmpty() ? QString() : QStringLiteral(", ") + note);
        else if (!note.isEmpty())
            lines << number + note;
    }
    return lines.join(u'\n');
}

// Shares the copied flash with copyAnswers but writes nothing to the question log.
void ClipboardController::copySummary(const Entry& entry)
{
    const QString text = triageSummary(entry);
    if (text.isEmpty()) return;
    writeOwn(plainItem(text, entry.project));
    flash(m_answersCopied, entry.id);
}

void ClipboardController::fileUnder(const RootPath& project, const Entry& entry)
{
    auto* copy = stored(entry.id);
    if (!copy) return;
    copy->project = project;
    copy->unfiled.reset();
    copy->filedByHand = true;
    // A refusal shown for this copy no longer applies once it is filed by hand; one that belongs
    // to another copy stays.
    if (m_refusal && m_refusal->first == entry.id) {
        m_refusal.reset();
        emit savingChanged();
    }
    changed();
}

}  // namespace quorlen

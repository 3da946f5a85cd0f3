/*
 * Runs the two forms that put a copy's text in a file: one adds it as a task or idea, the other
 * saves it in a reference file. Starting a form records the entry's id, and save or add builds a
 * single change and passes it to write. That marks the entry as being written, waits for the
 * answer and then either closes the form or keeps it open with a refusal.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopySaving.h"
#include "Model/OffThread.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace quorlen {

namespace {

const QString lastFileKey = QStringLiteral("clipboard.lastFile");

}  // namespace

// Clears the other two forms and any old refusal, so that at most one form is open and it starts
// without a message.
void ClipboardController::startCapture(const Entry& entry)
{
    m_refusal.reset();
    m_saving.reset();
    m_savingToPost.reset();
    m_capturing = entry.id;
    emit savingChanged();
}

void ClipboardController::startSave(const Entry& entry)
{
    m_refusal.reset();
    m_capturing.reset();
    m_savingToPost.reset();
    m_saving = entry.id;
    emit savingChanged();
}

void ClipboardController::closeCapture()
{
    if (!m_capturing) return;
    m_capturing.reset();
    emit savingChanged();
}

void ClipboardController::closeSave()
{
    if (!m_saving) return;
    m_saving.reset();
    emit savingChanged();
}

// The file's name comes from the settings at each call, so a changed name takes effect at once.
RootPath ClipboardController::referenceFile(const RootPath& place) const
{
    return CopySaving::referenceFile(place, referencesName());
}

// False for a root without a folder: an empty folder joined with "notes.md" would otherwise test
// "/notes.md".
bool ClipboardController::exists(const RootPath& file) const
{
    auto folder = rootFolder(file.root);
    return !folder.isEmpty() && QFileInfo::exists(folder + u'/' + file.path);
}

// Saves the copy's result, with its transforms applied, under the given title. Whether the file
// exists is looked up now, because saveChange needs it to build the change.
void ClipboardController::save(const QString& title, const Entry& entry, const RootPath& place,
                               bool allCopies)
{
    if (writing(entry.id)) return;
    auto file = referenceFile(place);
    auto change =
        CopySaving::saveChange(file, exists(file), title, result(entry), entry.agents.has_value());
    // With several roots the all-copies view remembers the chosen one for allCopiesPlace. A single
    // root needs no memory, and a place inside a root is not a root choice.
    if (allCopies && place.path.isEmpty() && rootIds().size() > 1) setReferencesFolder(place.root);
    m_refusal.reset();
    write(entry.id, QStringLiteral("Save as Reference"), std::move(change), m_saving);
}

void ClipboardController::add(const QString& text, bool idea, const RootPath& file,
                              const Entry& entry)
{
    if (writing(entry.id)) return;
    auto change = CopySaving::addChange(text, idea, file);
    // Text that yields no change ends here, before the old refusal is cleared or the file is
    // remembered.
    if (!change) return;
    m_refusal.reset();
    if (m_defaults) {
        QJsonObject json{{QStringLiteral("root"), file.root}, {QStringLiteral("path"), file.path}};
        m_defaults->setValue(lastFileKey, QJsonDocument(json).toJson(QJsonDocument::Compact));
    }
    write(entry.id, idea ? QStringLiteral("Add Idea") : QStringLiteral("Add Task"),
          std::move(*change), m_capturing);
}

// Missing or broken JSON parses to an empty object, whose values are not strings, so it ends as
// none like a value that was never stored.
std::optional<RootPath> ClipboardController::lastFile() const
{
    if (!m_defaults) return std::nullopt;
    auto json = QJsonDocument::fromJson(m_defaults->value(lastFileKey).toByteArray()).object();
    auto root = json.value(QStringLiteral("root"));
    auto path = json.value(QStringLiteral("path"));
    if (!root.isString() || !path.isString()) return std::nullopt;
    return RootPath{root.toString(), path.toString()};
}

std::optional<RootPath> ClipboardController::planFile(const Entry& entry) const
{
    return CopySaving::planFile(entry.project);
}

// `form` must be a member of the controller, as m_saving and m_capturing are: its address is kept
// until the answer arrives, long after this call has returned.
void ClipboardController::write(const QUuid& id, const QString& title, FileChange change,
                                std::optional<QUuid>& form)
{
    if (!performing) {
        emit savingChanged();
        return;
    }
    // Marked before the signal, so that the redraw it causes already sees the write under way.
    m_writing.insert(id);
    emit savingChanged();
    auto* field = &form;
    OffThread::answered(performing(title, {std::move(change)}), this,
                        [this, id, field](std::expected<qint64, WriteRefusal> answer) {
                            m_writing.remove(id);
                            if (answer) {
                                field->reset();
                            } else if (auto text = refusalText(answer.error())) {
                                m_refusal = std::pair(id, *text);
                            }
                            emit savingChanged();
                        });
}

}  // namespace quorlen

#pragma once

#include "Rows/RefusalText.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"
#include "Writer/FileChange.h"
#include "Writer/InterruptedWrite.h"
#include "Writer/WriteRefusal.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class Library;
class TasksRequests;

// The one way the Tasks side changes files: it sends change sets to the library, keeps the
// refusal under the row that asked and the retry a refusal offers, takes back the last change,
// and resolves interrupted writes. The other parts write through it by reference; bound to the
// interface thread.
//
// `changed()` tells of the refusal, the retry and the interrupted-write marks. `writing()` comes
// before each change set is sent, so the other parts clear their passing marks; `refused()` when
// the library refused a change set or an undo, so rows shown as done show their real state
// again; `undone()` once an undo went through.
class TasksWriter final : public QObject {
    Q_OBJECT

public:
    struct RowRefusal {
        TaskListKey key;
        RefusalText text;
        bool operator==(const RowRefusal&) const = default;
    };
    // Called with the file and the text of an undo's refusal when no visible row shows it.
    using Elsewhere = std::function<void(const RootPath& file, const RefusalText& text)>;

    TasksWriter(Library& library, TasksRequests& requests, QObject* parent = nullptr);

    const std::optional<RowRefusal>& refusal() const { return m_refusal.get(); }
    const std::function<void(qsizetype)>& retryOnLine() const { return m_retryOnLine; }
    // The refusal of a resolved interrupted write, shown on its card.
    const std::optional<RefusalText>& interruptedRefusal() const
    {
        return m_interruptedRefusal.get();
    }
    // The interrupted write whose restore was refused because its file holds neither version:
    // its card offers to restore it anyway; none otherwise.
    std::optional<qint64> restoreAsksConfirmation() const { return m_restoreAsks.get(); }
    // The change number of the write whose follow-up runs now.
    qint64 performed() const { return m_performed; }

    // Sends the change set under a title; a refusal shows under the row of `key`, and when it
    // names candidate lines, `onLine` retries on the one the user picks.
    void perform(const QString& title, const TaskListKey& key, std::vector<FileChange> changes,
                 std::function<void()> onRefusal = {}, std::function<void()> onDone = {},
                 std::function<void(qsizetype)> onLine = {});
    // Takes back the last change. A refusal shows under the visible row of its file, or goes
    // to `elsewhere`; with no file to name, the app beeps.
    void undo(const std::vector<IndexedItem>& visible, Elsewhere elsewhere);
    // `overwriteLaterEdits`: the user confirmed restoring over bytes that are neither version.
    void resolveInterrupted(const InterruptedWrite& write, bool restore,
                            bool overwriteLaterEdits = false);

    std::optional<RefusalText> refusalText(const WriteRefusal& refusal) const;
    std::optional<QString> rootName(const QString& root) const;
    std::optional<QUrl> rootURL(const QString& root) const;
    void show(const RefusalText& text, const IndexedItem& item);
    // Takes the refusal off its row, as starting a focus pick does.
    void clearRefusal();
    // Takes the refusal and its retry away.
    void cancelPicker();

signals:
    void changed();
    void writing();
    void refused();
    void undone();

private:
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value)
    {
        if (field.set(std::move(value))) emit changed();
    }
    void onMainThread() const;

    Library& m_library;
    TasksRequests& m_requests;
    Observed<std::optional<RowRefusal>> m_refusal;
    std::function<void(qsizetype)> m_retryOnLine;
    Observed<std::optional<RefusalText>> m_interruptedRefusal;
    Observed<std::optional<qint64>> m_restoreAsks;
    qint64 m_performed = 0;
};

}  // namespace quorlen

#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/RecordFile.h"
#include "Mutations/Mutation.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/FocusPrompts.h"
#include "TaskList/FocusPromptsSeen.h"
#include "TaskList/KeptFocus.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListKey.h"
#include "Tasks/Observed.h"
#include "Tasks/TasksBlock.h"
#include "Tasks/TasksFinished.h"
#include "Tasks/TasksFocusHooks.h"
#include "Writer/FileChange.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorlen {

class Library;
class TasksController;
class TasksRequests;
class TasksWriter;

// The focus queue: the focus prompts and the place of each task in them, the kept focus (files,
// projects, #p0s and failed tests focused without a tag), the offers that follow a finished
// focus, the peek through the queue, the focus card, and the questions a row asks before a
// focus or a tick-all. Owned by the Tasks controller; writes through its writer; bound to the
// interface thread. The prompts, the kept focus, the offers and the card are remembered across
// launches in the defaults it is given.
//
// `listChanged()` tells of what the lists are built from, `rowsChanged()` of the questions and
// picks on single rows, `cardChanged()` of the focus card.
class TasksFocus final : public QObject {
    Q_OBJECT

public:
    using Key = TaskListKey;
    using Block = TasksBlock;
    using Finished = TasksFinished;
    struct BlockQuestion {
        QString section;  // the place that asked
        Block block;
        IndexedItem current;
        bool operator==(const BlockQuestion&) const = default;
    };
    struct Peek {
        qsizetype at = 0;
        QString day;
        bool operator==(const Peek&) const = default;
    };

    // Reads the remembered focus from `defaults` (kept by reference); a value that is missing or
    // does not read whole gives its default.
    TasksFocus(TasksController& owner, Library& library, TasksWriter& writer,
               TasksRequests& requests, QSettings& defaults, const Clock& clock,
               const Calendar& calendar, QObject* parent = nullptr);
    // Writes the prompts whose save is still being made on the pool.
    ~TasksFocus() override;

    const std::optional<Key>& confirmingFocus() const { return m_confirmingFocus.get(); }
    const std::optional<BlockQuestion>& confirmingBlock() const { return m_confirmingBlock.get(); }
    const std::optional<QString>& picking() const { return m_picking.get(); }
    const QHash<QString, Finished>& offers() const { return m_offers.get(); }
    const std::optional<QString>& leadOffer() const { return m_leadOffer.get(); }
    const QSet<Key>& notNow() const { return m_notNow.get(); }
    const Peek& peek() const { return m_peek.get(); }
    qint64 promptsChanged() const { return m_promptsChanged.get(); }
    const FocusPrompts& prompts() const { return m_prompts; }
    const KeptFocus& kept() const { return m_kept.get(); }
    bool cardOpen() const { return m_cardOpen.get(); }
    qint64 cardsShown() const { return m_cardsShown; }
    const std::optional<Key>& askingTickAll() const { return m_askingTickAll.get(); }
    // The day the prompts count in.
    QString today() const;

    // The focus prompt whose task is being picked; the panel's Escape clears it.
    void setPicking(const std::optional<QString>& prompt);
    void toggleCard();
    // Stores the prompts. A long record (thousands of first-seen marks) is made into its text
    // on the pool and stored when that comes back, unless a later save or a reset came first;
    // a short one is stored at once.
    void savePrompts();
    // Whether a save of the prompts is being made on the pool.
    bool savingPrompts() const { return m_promptsSaving != 0; }
    void saveKept();
    void saveOffers();
    // The prompts as a list build sees them over the open focus keys and the kept ones, worked
    // out again only when the keys, the day or the prompts changed.
    FocusPromptsSeen::Result seen(const QSet<Key>& open, const QSet<Key>& kept, const QString& day)
    {
        return m_seen.saw(m_prompts, open, kept, day);
    }
    const FocusPromptsSeen& promptsSeen() const { return m_seen; }
    // Takes an answer worked out elsewhere from a copy of the remembered one made when it had
    // worked `worked` times; one that worked since holds the newer answer and is kept.
    void tookSeen(const FocusPromptsSeen& seen, qint64 worked)
    {
        if (m_seen.worked() == worked) m_seen = seen;
    }
    // Takes the prompts a list build learned (what it led with, what it put away), saving them
    // when they hold something to keep.
    void notePrompts(FocusPrompts working);
    // Offers what follows the finished focus of the group; `lead` puts the offer first.
    void offer(const QString& group, const Finished& finished, bool lead);
    // Drops the offers whose finished task answers the test, and the lead with its offer.
    void dropOffers(const std::function<bool(const Key&)>& where);
    // Puts the focus prompt away for today.
    void putAway(const QString& prompt);
    // Clears the passing questions and the pick, as every write does.
    void clearAsks();
    // Clears the questions, the pick, the not-now marks and the peek, as leaving the panel does.
    void leave();
    // Forgets the prompts, the offers and the open card, as resetting the panel does.
    void reset();

    // The queue.
    void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind);
    void focusNext(const IndexedItem& item, const std::optional<IndexedItem>& behind);
    void focusNow(const IndexedItem& item, const std::optional<IndexedItem>& ahead);
    void bringForward(const IndexedItem& item, const std::optional<IndexedItem>& ahead);
    void skip(const IndexedItem& item);
    qsizetype peekIndex(const TaskList& list) const;
    bool step(int by, const TaskList& list);
    bool endPeek();
    std::optional<QDateTime> focusSince(const IndexedItem& item) const;
    // Closes the open focus card while one is on screen.
    bool closeCard();
    // A focus card came on screen (true) or went (false).
    void cardShown(bool shown);
    bool cancelFocus();
    bool cancelTickAll();

    // Blocks.
    void focusBlock(const Block& block, const QString& from,
                    const std::optional<IndexedItem>& behind);
    void focusBlockNow(const Block& block, const std::optional<IndexedItem>& ahead);
    void focusBlockNext(const Block& block, const std::optional<IndexedItem>& behind);
    void unfocusBlock(const Block& block);
    void focusFailed(const std::vector<IndexedItem>& items);
    std::optional<TaskList> failedBlock(const std::optional<RootPath>& within,
                                        const QDateTime& now) const;
    std::vector<IndexedItem> blockTasks(const IndexedItem& row) const;

    // Offers and failed tests.
    void takeOffer(const TaskList& list);
    void declineOffer(const TaskList& list);
    void answerOffer(const TaskList& list);
    void focusTests(const FailedTests& tests);
    std::optional<FailedTests> failedTests(const RootPath& file) const;
    void unfocusTests(const RootPath& file);
    // Removes a focus of any kind through the operation that owns that kind.
    void unfocus(const IndexedItem& item);

    // Kept focus and focus endings.
    bool isFocusFile(const RootPath& file) const;
    std::vector<IndexedItem> openTasks(const IndexedItem& focus) const;
    void focusFile(const RootPath& file);
    void unfocusFile(const RootPath& file);
    void unfocusProject(const RootPath& project);
    void unfocusP0s();
    void endKeptFocus(const RootPath& file);
    void moveKeptFocus(const RootPath& from, const RootPath& to);
    // The one way the kept focus changes: saved at once and recorded for undo.
    void changeKept(bool withWrite, const std::function<void(KeptFocus&)>& change);
    // The extra changes, the dropped kept file and the ended block a task write carries.
    std::vector<FileChange> finishingFocus(const IndexedItem& item, const Mutation& mutation) const;
    bool endsKeptFile(const IndexedItem& item, const Mutation& mutation) const;
    std::optional<TaskList::EndedBlock> endedBlock(const IndexedItem& item,
                                                   const Mutation& mutation) const;
    void blockEnded(const TaskList::EndedBlock& ended);

    // Tick all: the box of a focus row that stands for a block of tasks.
    void tickBox(const IndexedItem& row, const TaskList* list);
    QString tickAllQuestion(const IndexedItem& row) const;
    void tickAll(const IndexedItem& row);
    // The operations tick-all and the heading menus hand their work to.
    TasksFocusHooks& focusHooks() { return m_focusHooks; }

signals:
    void listChanged();
    void rowsChanged();
    void cardChanged();

private:
    using Signal = void (TasksFocus::*)();
    template <class T>
    void assign(Observed<T>& field, std::type_identity_t<T> value, Signal changed)
    {
        if (field.set(std::move(value))) emit(this->*changed)();
    }
    void onMainThread() const;
    void readDefaults();
    void writeBlock(const Block& block);
    // The tick-all follow-up once its write succeeded.
    void tickedAll(const IndexedItem& row, const std::vector<IndexedItem>& open);
    // The guarded edit that ends a focus file's focus once none of its items is an open task.
    FileChange fileFocusEnding(const RootPath& file) const;

    TasksController& m_owner;
    Library& m_library;
    TasksWriter& m_writer;
    TasksRequests& m_requests;
    QSettings& m_defaults;
    const Clock& m_clock;
    const Calendar& m_calendar;
    Observed<std::optional<Key>> m_confirmingFocus;
    Observed<std::optional<BlockQuestion>> m_confirmingBlock;
    Observed<std::optional<QString>> m_picking;
    Observed<QHash<QString, Finished>> m_offers;
    Observed<std::optional<QString>> m_leadOffer;
    Observed<QSet<Key>> m_notNow;
    Observed<Peek> m_peek;
    Observed<qint64> m_promptsChanged;
    FocusPrompts m_prompts;
    RecordFile m_promptsFile;    // where the prompts are kept, beside the settings
    qint64 m_promptSaves = 0;    // each save counts one
    qint64 m_promptsSaving = 0;  // the save under way on the pool; 0 when none
    FocusPromptsSeen m_seen;
    Observed<KeptFocus> m_kept;
    Observed<bool> m_cardOpen;
    qint64 m_cardsShown = 0;
    Observed<std::optional<Key>> m_askingTickAll;
    TasksFocusHooks m_focusHooks;
};

}  // namespace quorlen

#pragma once

#include "Model/Clock.h"
#include "Model/FriendlyDate.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Today/FocusChildRows.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QMenu;
class QScrollArea;
class QVBoxLayout;

namespace quorlen {

class PanelState;

// The page a focus opens into: the focus card, the folded details with their rows, the focus's
// tasks and "Remove Focus". It keeps no state beyond the details line's hover: what it shows
// comes from the Tasks controller's detail item, refreshed from the latest snapshot, and every
// action goes back through the controller. It is built again whenever the controller or the
// snapshot changes, keeping each part (card, details, tasks, button) whose inputs are the same.
class FocusDetail final : public QWidget {
    Q_OBJECT

public:
    using ChildSection = FocusChildRows::ChildSection;

    // The pieces of other parts of the Today page it embeds; one left empty draws nothing (the
    // focus line falls back to the focus's title).
    struct Views {
        // The focus with its box, opening its file on a click; `finish` is the single task's tick.
        std::function<QWidget*(const IndexedItem& item, std::function<void()> finish,
                               QWidget* parent)>
            slimFocus;
        // The tick-all question of the focus.
        std::function<QWidget*(const IndexedItem& item, QWidget* parent)> tickAllAsk;
        // The focus's context menu.
        std::function<std::unique_ptr<QMenu>(const IndexedItem& item, std::function<void()> remove,
                                             std::function<void()> finish)>
            focusMenu;
        // A project's whole task list, as the Tasks tab draws it, with no row limit.
        std::function<QWidget*(const std::shared_ptr<const TaskList>& list, const RootPath& project,
                               QWidget* parent)>
            groupLines;
        // The note that stands in for an ended focus.
        std::function<QWidget*(const QString& text, QWidget* parent)> emptyNote;
        // Shows a file or folder in the file manager.
        std::function<void(const QUrl& url)> reveal;
        // The play button of the project's site, and its note; none when it has no site.
        std::function<QWidget*(const RootPath& project, QWidget* parent)> previewDeck;
        std::function<QWidget*(const RootPath& project, QWidget* parent)> previewNote;
    };

    FocusDetail(PanelState& state, TasksHandle tasks, const Clock& clock, FriendlyDate dates,
                Views views, QWidget* parent = nullptr);
    ~FocusDetail() override;

    // The page's parts, each a function of the shown focus.
    std::vector<ChildSection> childRows(const IndexedItem& item) const;
    QString sinceText(const QDateTime& since) const;
    // Ticks a single task in place, through the focus queue when the Tasks tab queues it, and
    // closes the page after.
    void finish(const IndexedItem& item);
    void remove(const IndexedItem& item);

    // Builds the page now; `rebuild` asks for it on the next turn of the event loop.
    void rebuildNow();
    void rebuild();

    // The parts as last built, for tests; null when not shown.
    QWidget* note() const { return m_note; }
    QWidget* card() const { return m_card; }
    QWidget* detailsLine() const { return m_detailsLine; }
    QWidget* detailRows() const { return m_rows; }
    QLabel* refusalLabel() const { return m_refusal; }
    QWidget* children() const { return m_children; }
    QAbstractButton* removeButton() const { return m_remove; }
    // The scrolling body the page's column lies in.
    QScrollArea* body() const { return m_scroll; }
    QAbstractButton* fileLink() const { return m_fileLink; }
    // The labels of the detail rows in order, with their texts.
    std::vector<std::pair<QString, QString>> rowTexts() const { return m_rowTexts; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One line of the folded details: a caption and its text, shown as a label, as the link
    // that reveals `target`, or as the tally with its strip.
    struct MetaRow {
        enum class Shape { text, link, tally, preview };
        QString name;
        QString text;
        Shape shape = Shape::text;
        std::optional<QUrl> target;
        std::optional<RootPath> project =
            std::nullopt;  // `preview`: the project whose site it runs
        bool operator==(const MetaRow&) const = default;
    };
    // What each part was made from: the same inputs keep the part.
    struct CardFrom {
        IndexedItem item;
        IndexedItem drawn;
        qsizetype done = 0;
        qsizetype total = 0;
        bool asking = false;
        std::optional<QString> refusal;
        bool operator==(const CardFrom&) const = default;
    };
    struct MetaFrom {
        IndexedItem item;
        qsizetype done = 0;
        qsizetype total = 0;
        bool open = false;
        std::vector<MetaRow> rows;
        bool operator==(const MetaFrom&) const = default;
    };
    struct ChildrenFrom {
        IndexedItem item;
        std::vector<ChildSection> sections;
        std::vector<IndexedItem> drawn;  // each section's tasks as drawn now
        bool operator==(const ChildrenFrom&) const = default;
    };

    void build();
    std::vector<MetaRow> metaRows(const IndexedItem& item, qsizetype done, qsizetype total) const;
    void closeDetail();
    QWidget* makeCard(const IndexedItem& item);
    QWidget* makeMeta(const MetaFrom& from);
    QWidget* makeRows(const MetaFrom& from);
    QWidget* makeChildren(const IndexedItem& item);
    QWidget* makeSectionChildren(const IndexedItem& item,
                                 const std::vector<ChildSection>& sections);
    QWidget* makeButtons(const IndexedItem& item);

    PanelState& m_state;
    TasksHandle m_tasks;
    const Clock& m_clock;
    FriendlyDate m_dates;
    Views m_views;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::optional<IndexedItem> m_shown;
    bool m_pending = false;

    QWidget* m_note = nullptr;
    QWidget* m_card = nullptr;
    QWidget* m_meta = nullptr;
    QWidget* m_buttons = nullptr;
    std::optional<CardFrom> m_cardFrom;
    std::optional<MetaFrom> m_metaFrom;
    std::optional<ChildrenFrom> m_childrenFrom;
    std::optional<TaskListKey> m_buttonsFrom;
    QWidget* m_detailsLine = nullptr;
    QWidget* m_rows = nullptr;
    QLabel* m_refusal = nullptr;
    QWidget* m_children = nullptr;
    QAbstractButton* m_remove = nullptr;
    QAbstractButton* m_fileLink = nullptr;
    std::vector<std::pair<QString, QString>> m_rowTexts;
};

}  // namespace quorlen

#pragma once

#include "Panel/Clickable.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"
#include "Today/FocusKind.h"
#include "Today/FocusViews.h"

#include <QPointer>

#include <memory>
#include <utility>

class QLabel;
class QMenu;
class QVBoxLayout;

namespace quorlen {

class ChoiceRow;
class PanelState;
class PeekButton;

// The current focus, or the queued task being peeked at: its place in the focus queue with
// the arrows, "Skipped today", the box that finishes it, the questions and refusals about it,
// "Skip" and "Focus Now" while peeking, its menu and a click that opens it. Assistive
// technology hears it as a button named by the task's words.
class FocusCard final : public Clickable {
    Q_OBJECT

public:
    // `state` may be null (no panel around the card): a click then opens or closes the card.
    FocusCard(IndexedItem item, std::shared_ptr<const TaskList> list, TasksHandle tasks,
              PanelState* state, FocusViews views, QWidget* parent = nullptr);
    ~FocusCard() override;

    const IndexedItem& item() const { return m_item; }
    TaskList::Key key() const { return m_key; }
    qsizetype peek() const;
    bool peeking() const { return peek() != 0; }

    FocusKind::Click click() const;
    FocusKind::Box boxKind() const;
    // The parts shown now; each null while not shown.
    PeekButton* backArrow() const { return m_back; }
    PeekButton* forwardArrow() const { return m_forward; }
    QLabel* position() const { return m_position; }
    QLabel* skippedMark() const { return m_skipped; }
    QWidget* body() const { return m_body; }
    QWidget* box() const { return m_box; }
    QWidget* refusal() const { return m_refusal; }
    QWidget* tickAllAsk() const { return m_tickAll; }
    ChoiceRow* peekChoices() const { return m_choices; }

    // The context menu: "Skip" when the queue holds more, then the focus menu.
    std::unique_ptr<QMenu> menu();
    // Finishes the item: flipped in place while peeking, else the focus ends through the
    // controller.
    void finish();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return false; }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether the frame was last drawn fading, and peeking.
    std::pair<bool, bool> m_framed{false, false};
    void build();
    QWidget* makeHead();
    QWidget* makeBox();
    void followClick();

    IndexedItem m_item;
    TaskList::Key m_key;
    std::shared_ptr<const TaskList> m_list;
    TasksHandle m_tasks;
    QPointer<PanelState> m_state;
    FocusViews m_views;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    PeekButton* m_back = nullptr;
    PeekButton* m_forward = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_skipped = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_box = nullptr;
    QWidget* m_refusal = nullptr;
    QWidget* m_tickAll = nullptr;
    ChoiceRow* m_choices = nullptr;
};

}  // namespace quorlen

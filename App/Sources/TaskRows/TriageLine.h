#pragma once

#include "Model/TriageChoice.h"
#include "Model/TriageRecord.h"
#include "Panel/Clickable.h"
#include "Snapshot/IndexedItem.h"
#include "TaskRows/TaskRowActions.h"
#include "TaskRows/TaskRowViews.h"
#include "Tasks/TasksHandle.h"

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class TaggedText;
class TriageChips;
class TriageFoldedLine;

// The line of a triage idea in the Today and Tasks lists. Unsorted, it shows its text and the
// Plan, Later and Drop chips; sorted, it folds into one line naming where it went, until the
// user opens it again to choose anew. It keeps no state: the record comes from the line's
// text and whether it was opened again from the controller. Open, it is a list item that Tab
// reaches and selects, so that the list's keys act on it.
class TriageLine final : public Clickable {
public:
    TriageLine(IndexedItem item, TasksHandle tasks, bool selected, std::function<void()> onSelect,
               const TaskRowActions& actions, const TaskRowViews& views, QWidget* parent = nullptr);

    // The recorded choice, none while unsorted.
    static std::optional<TriageChoice> pickedChoice(const std::optional<TriageRecord>& record);

    bool folded() const { return m_folded != nullptr; }
    TriageFoldedLine* foldedLine() const { return m_folded; }
    TriageChips* chips() const { return m_chips; }
    TaggedText* text() const { return m_text; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected)
    {
        m_selected = selected;
        update();
    }
    // The context menu as it would open now.
    std::unique_ptr<QMenu> menu();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    bool takesActivationKeys() const override { return false; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A press on the open form selects it; the folded line takes its own.
    bool hitButton(const QPoint& pos) const override { return !m_folded && rect().contains(pos); }
    bool hoverable() const override { return false; }
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Geometry {
        QRect text;
        QRect chips;
        int height = 0;
    };
    Geometry geometryFor(int width) const;
    void openFile();

    IndexedItem m_item;
    TasksHandle m_tasks;
    bool m_selected;
    std::function<void()> m_onSelect;
    TaskRowActions m_actions;
    TaskRowViews m_views;
    TriageFoldedLine* m_folded = nullptr;
    TaggedText* m_text = nullptr;
    TriageChips* m_chips = nullptr;
};

}  // namespace quorlen

#pragma once

#include "Cards/Choice.h"
#include "Panel/Clickable.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksHandle.h"

#include <memory>

class QAbstractButton;
class QMenu;

namespace quorlen {

class CappedText;
class ChoiceRow;
class FileFocusRow;
class TaggedText;

// Offers a new focus right after one was finished: a task to take up next, the failed tests of
// a test file, or both, each with its answer; "Not Now" puts the offer away.
class FocusOffer final : public Clickable {
    Q_OBJECT

public:
    FocusOffer(std::shared_ptr<const TaskList> list, TaskList::Offer offer, TasksHandle tasks,
               QWidget* parent = nullptr);
    ~FocusOffer() override;

    // The list whose offer the failed-tests choice reads when it is chosen.
    void setList(std::shared_ptr<const TaskList> list);

    std::vector<Choice> choices();
    ChoiceRow* choiceRow() const { return m_choices; }
    FileFocusRow* testsRow() const { return m_tests; }
    QWidget* divider() const { return m_divider; }
    // The candidate as a file-focus row, or as its text and source line; null when absent.
    FileFocusRow* candidateRow() const { return m_candidateRow; }
    TaggedText* candidateText() const { return m_text; }
    CappedText* cappedText() const { return m_capped; }
    QAbstractButton* sourceLine() const { return m_source; }
    std::unique_ptr<QMenu> menu();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return false; }
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followCard();

    std::shared_ptr<const TaskList> m_list;
    TaskList::Offer m_offer;
    TasksHandle m_tasks;
    ChoiceRow* m_choices = nullptr;
    FileFocusRow* m_tests = nullptr;
    QWidget* m_divider = nullptr;
    FileFocusRow* m_candidateRow = nullptr;
    TaggedText* m_text = nullptr;
    CappedText* m_capped = nullptr;
    QAbstractButton* m_source = nullptr;
};

}  // namespace quorlen

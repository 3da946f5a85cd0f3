#include "Today/FocusPlacement.h"

#include "Cards/ChoiceRow.h"
#include "Tasks/TasksController.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

FocusPlacement::FocusPlacement(const IndexedItem& item, const IndexedItem& current,
                               TasksController& tasks, QWidget* parent)
    : QWidget(parent)
{
    TasksController* controller = &tasks;
    place([controller, item, current] { controller->focusNow(item, current); },
          [controller] { controller->cancelFocus(); },
          [controller, item, current] { controller->focusNext(item, current); }, 30);
}

FocusPlacement::FocusPlacement(const TasksBlock& block, const IndexedItem& current,
                               TasksController& tasks, QWidget* parent)
    : QWidget(parent)
{
    TasksController* controller = &tasks;
    place([controller, block, current] { controller->focusBlockNow(block, current); },
          [controller] { controller->cancelFocus(); },
          [controller, block, current] { controller->focusBlockNext(block, current); }, 4);
}

void FocusPlacement::place(std::function<void()> now, std::function<void()> cancel,
                           std::function<void()> next, int leading)
{
    setObjectName(u"focusPlacement"_s);
    std::vector<Choice> choices;
    choices.push_back(Choice{u"Focus Now"_s,
                             std::move(now),
                             true,
                             u"Make it the focus now, ahead of the current one"_s,
                             {}});
    choices.push_back(Choice{u"Cancel"_s, std::move(cancel), true, {}, {}});
    choices.push_back(Choice{
        u"Focus Next"_s, std::move(next), true, u"Queue it next, behind the current focus"_s, {}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(leading, 0, 0, 4);
    m_row = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_row);
}

}  // namespace quorlen

/*
 * Builds the answers for placing a new focus relative to the current one. Each constructor binds
 * its task or block, together with the current focus, into callbacks and passes them to place(),
 * which lays out the optional question and the choice row. Tasks and blocks use different intents
 * for "now" and "next" but share the same cancel.
 */
#include "Today/FocusPlacement.h"

#include "Cards/ChoiceRow.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/StatusItemText.h"
#include "Panel/Typeface.h"
#include "Tasks/TaskIntents.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

FocusPlacement::FocusPlacement(const IndexedItem& item, const IndexedItem& current,
                               TaskIntents& intents, QWidget* parent)
    : QWidget(parent)
{
    // The callbacks keep copies of the item and the current focus, so the caller's references may
    // end after construction. The intents are kept only as a pointer and must outlive the answers.
    TaskIntents* act = &intents;
    place([act, item, current] { act->focusNow(item, current); }, [act] { act->cancelFocus(); },
          [act, item, current] { act->focusNext(item, current); }, 30);
}

FocusPlacement::FocusPlacement(const TasksBlock& block, const IndexedItem& current,
                               TaskIntents& intents, QWidget* parent)
    : QWidget(parent)
{
    TaskIntents* act = &intents;
    // The #p0 card's question stands under the card's header, away from any task: it says
    // what it asks.
    std::optional<QString> question;
    // For other kinds of block the question stays empty, so place() makes no label and
    // questionLabel() returns null.
    if (block.kind == TasksBlock::Kind::p0s) question = p0Question(current);
    place([act, block, current] { act->focusBlockNow(block, current); },
          [act] { act->cancelFocus(); },
          [act, block, current] { act->focusBlockNext(block, current); }, 4, question);
}

QString FocusPlacement::p0Question(const IndexedItem& current)
{
    // A file focus is named by its own title, a plain task by its text passed through p0Line(). A
    // current file focus titled "Plan" gives: Focus the #p0s now, ahead of “Plan”, or next, behind
    // it?
    const QString title = current.fileFocus ? current.fileFocus->title
                                            : StatusItemText::p0Line(current.item.displayText());
    return u"Focus the #p0s now, ahead of \u201C"_s + title + u"\u201D, or next, behind it?"_s;
}

// Called once from each constructor, as it installs the widget's layout. `leading` is the left
// margin, 30 for a task and 4 for a block.
void FocusPlacement::place(std::function<void()> now, std::function<void()> cancel,
                           std::function<void()> next, int leading,
                           const std::optional<QString>& question)
{
    setObjectName(u"focusPlacement"_s);
    std::vector<Choice> choices;
    choices.push_back(Choice{u"Focus Now"_s,
                             std::move(now),
                             true,
                             u"Make it the focus now, ahead of the current one"_s,
                             {}});
    choices.push_back(Choice{u"Cancel"_s, std::move(cancel), true, {}, {}});
    // Has to stay the last choice added, because the last one is the primary answer.
    choices.push_back(Choice{
        u"Focus Next"_s, std::move(next), true, u"Queue it next, behind the current focus"_s, {}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(leading, 0, 0, Metrics::scaled(4));
    column->setSpacing(Metrics::answerSpacing());
    if (question) {
        m_question = new QLabel(*question, this);
        m_question->setObjectName(u"focusPlacementQuestion"_s);
        // The question holds text from the user's tasks. Under QLabel's default automatic format,
        // a title with tags such as <b> could be drawn as rich text instead of as written.
        m_question->setTextFormat(Qt::PlainText);
        m_question->setWordWrap(true);
        m_question->setFont(Typeface::sized(12));
        // Only the text colour is changed, on a copy of the label's palette, so its other colours
        // stay as they were.
        QPalette colours = m_question->palette();
        colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
        m_question->setPalette(colours);
        column->addWidget(m_question);
    }
    m_row = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_row);
}

}  // namespace quorlen

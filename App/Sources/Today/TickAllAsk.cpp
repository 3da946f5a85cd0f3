/*
 * Puts an inline confirmation in front of ticking a whole focus. The constructor stacks the
 * question above a row of two choices, each of which calls straight into TaskIntents, so the
 * widget keeps no answer of its own and does not close itself. The mouse handlers only stop clicks
 * from travelling on.
 */
#include "Today/TickAllAsk.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

TickAllAsk::TickAllAsk(const IndexedItem& item, const TasksFocus& focus, TaskIntents& intents,
                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"tickAllAsk"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::cardLineSpacing());
    m_question = new QLabel(focus.tickAllQuestion(item), this);
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_question->setFont(Typeface::sized(12));
    QPalette colours = m_question->palette();
    colours.setColor(QPalette::WindowText, Palette::text(Look::of(palette(), false)));
    m_question->setPalette(colours);
    // The question's label lets its clicks through to this view, which keeps them.
    m_question->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    column->addWidget(m_question);

    // The choices run long after the constructor returns, so they hold this pointer and their own
    // copy of `item`; the TaskIntents object must outlive the widget.
    TaskIntents* act = &intents;
    std::vector<Choice> choices;
    choices.push_back(Choice{u"Cancel"_s, [act] { act->cancelTickAll(); }, true, {}, {}});
    choices.push_back(Choice{u"Tick All"_s,
                             [act, item] { act->tickAll(item); },
                             true,
                             u"Tick every open task in this focus"_s,
                             {}});
    m_row = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_row);
}

// Qt hands a mouse event that a widget ignores to its parent, and QWidget ignores presses by
// default. Accepting here keeps a tap on the question from acting on whatever holds this widget.
void TickAllAsk::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TickAllAsk::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace quorlen

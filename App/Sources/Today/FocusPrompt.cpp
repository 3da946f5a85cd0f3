/*
 * Shows one of two contents, depending on whether a focus is being picked. build() reads that
 * state from the focus object and makes the title and answers afresh; rowsChanged leads to another
 * build() only when the state no longer matches what is drawn. The answers do not alter the
 * widgets themselves: they go through the intents or the given callback, and the prompt follows
 * the signal.
 */
#include "Today/FocusPrompt.h"

#include "Cards/ChoiceRow.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"
#include "Today/FocusFrame.h"
#include "Today/FocusLabel.h"
#include "Today/LeadText.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

// The focus object and the intents are held by reference and must outlive the prompt; the list is
// shared.
FocusPrompt::FocusPrompt(std::shared_ptr<const TaskList> list, const TasksFocus& focus,
                         TaskIntents& intents, std::function<void()> selectTodo, QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_focus(focus),
      m_intents(intents),
      m_selectTodo(std::move(selectTodo))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
    connect(&m_focus, &TasksFocus::rowsChanged, this, [this] {
        // Only a change of picking changes the prompt.
        const bool picking = m_focus.picking().has_value();
        // The number of buttons tells which content is drawn: one while picking, two otherwise.
        // With two buttons and picking just begun, false differs from true and the prompt is
        // rebuilt; with one button it is left alone. Changing the number of answers in build()
        // means changing this test too.
        if (m_choices && (m_choices->buttons().size() == 1) != picking) build();
    });
}

void FocusPrompt::build()
{
    // The old content is hidden at once but deleted later, because a rebuild may be reached from a
    // click on one of its own buttons, which must survive until the click has been handled.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::cardLineSpacing());
    column->addWidget(new FocusLabel(m_content));
    const bool picking = m_focus.picking().has_value();
    m_title = LeadText::label(picking ? QStringLiteral("Click what to focus on")
                                      : QStringLiteral("What is your focus today?"),
                              13, QFont::DemiBold, Palette::Name::dim, m_content);
    m_title->setWordWrap(true);
    column->addWidget(m_title);

    std::vector<Choice> choices;
    if (picking) {
        choices.push_back(
            Choice{QStringLiteral("Cancel"),
                   [this] {
                       // Picking may have ended since the button was drawn; then there is nothing
                       // to cancel.
                       if (m_focus.picking()) m_intents.setPicking(std::nullopt);
                   },
                   true,
                   PlatformWording::hint(QStringLiteral("Stop picking"), Qt::Key_Escape),
                   {}});
    } else {
        choices.push_back(Choice{QStringLiteral("Later"),
                                 [this] {
                                     // A list without a prompt ID has nothing to put away, so the
                                     // press does nothing.
                                     if (m_list->promptID) m_intents.putAway(*m_list->promptID);
                                 },
                                 true,
                                 QStringLiteral("Ask again later"),
                                 {}});
        choices.push_back(
            Choice{QStringLiteral("Select your #focus"),
                   [this] {
                       // With a callback given, the press ends here: neither the refusal nor the
                       // picking state is touched by the prompt.
                       if (m_selectTodo) {
                           m_selectTodo();
                           return;
                       }
                       // Clears an earlier refusal before picking starts, so it does not carry
                       // over into the new pick.
                       m_intents.clearRefusal();
                       m_intents.setPicking(m_list->promptID);
                   },
                   true,
                   QStringLiteral("Click a task, heading, phase, project, or draft to focus on"),
                   {}});
    }
    m_choices = new ChoiceRow(std::move(choices), !picking, m_content);
    column->addWidget(m_choices);
    // On a rebuild the prompt is usually visible already, and a child widget created then stays
    // hidden until it is shown.
    m_content->show();
}

void FocusPrompt::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FocusFrame::paint(painter, QRectF(rect()), chromeLook(*this), false, false);
}

FocusPrompt::~FocusPrompt()
{
    // The last hold of a list from the snapshot before is let go of on the pool.
    releaseOnPool(std::move(m_list));
}

}  // namespace quorlen

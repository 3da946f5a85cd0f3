/*
 * Builds the offer card once, in the constructor: a label, a row for failed tests, the candidate
 * as a file-focus row or as capped text with a source line, and the answers. Afterwards
 * followCard() fits the text to the card's open or folded state, and setList() swaps the list the
 * answers read. The drawn offer, m_offer, stays as it was at construction, while the failed-tests
 * answer asks the list of the moment. Clicks and answers go through the task intents.
 */
#include "Today/FocusOffer.h"

#include "Cards/ChoiceRow.h"
#include "Clipboard/CopyText.h"
#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "TaskRows/CappedText.h"
#include "Tasks/FocusSource.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"
#include "Today/FileFocusRow.h"
#include "Today/FocusFrame.h"
#include "Today/FocusLabel.h"
#include "Today/FocusOfferChoices.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// A 1-point line in the edge colour.
class Divider final : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), chromeColor(*this, Palette::Name::edge));
    }
};

}  // namespace

FocusOffer::FocusOffer(std::shared_ptr<const TaskList> list, TaskList::Offer offer,
                       TasksHandle tasks, QWidget* parent)
    : Clickable(parent, Form::view),
      m_list(std::move(list)),
      m_offer(std::move(offer)),
      m_tasks(tasks)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_offer.candidate
                          ? TaggedTextParsed::spoken(m_offer.candidate->item.displayText())
                          : QStringLiteral("New focus"));
    setAccessibleDescription(QStringLiteral("Shows or folds the offer"));
    // The click only asks for the toggle; the text changes when cardChanged comes back to
    // followCard().
    connect(this, &QAbstractButton::clicked, this, [this] { m_tasks.intents().toggleCard(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::cardLineSpacing());
    column->addWidget(new FocusLabel(this));

    // The row needs both a snapshot and a file focus found for the tests in it, else m_tests stays
    // null. The failed-tests answer further down depends on m_offer.failed alone.
    if (m_offer.failed)
        if (const auto snapshot = m_tasks.state().library().snapshot())
            if (const auto focus = TaskList::testsFocus(*m_offer.failed, *snapshot);
                focus && focus->fileFocus) {
                m_tests = new FileFocusRow(*focus, *focus->fileFocus, m_tasks.state().focusQueue(),
                                           m_tasks.intents(), this);
                column->addWidget(m_tests);
            }
    if (const auto& candidate = m_offer.candidate) {
        if (m_offer.failed) {
            m_divider = new Divider(this);
            column->addSpacing(Metrics::scaled(2));
            column->addWidget(m_divider);
            column->addSpacing(Metrics::scaled(2));
        }
        // A candidate with file-focus facts gets a row of its own, leaving m_text, m_capped and
        // m_source null; otherwise those three are set and m_candidateRow stays null. Code using
        // any of them has to check for null.
        if (candidate->fileFocus) {
            m_candidateRow =
                new FileFocusRow(*candidate, *candidate->fileFocus, m_tasks.state().focusQueue(),
                                 m_tasks.intents(), this);
            column->addWidget(m_candidateRow);
        } else {
            auto* lines = new QVBoxLayout;
            lines->setSpacing(Metrics::textLineSpacing());
            m_text = new TaggedText(this);
            m_text->setSize(13, QFont::DemiBold);
            m_text->setWikiNotes(m_tasks.state().detail().wikiNotes(candidate->root));
            m_text->setText(candidate->item.displayText());
            // Open, the whole text shows, scrolling inside a cap when it is very long.
            m_capped = new CappedText(m_tasks.state().focusQueue().cardOpen(), m_text, this);
            lines->addWidget(m_capped);
            auto* source = new QuietButton(
                FocusSource::offer(*candidate, *m_list, m_tasks.state().library()), this);
            source->setFont(Typeface::sized(11));
            source->setColours(Palette::Name::dim);
            source->setToolTip(QStringLiteral("Open the offered task"));
            connect(source, &QAbstractButton::clicked, this, [this] {
                const IndexedItem& item = *m_offer.candidate;
                m_tasks.intents().open(RootPath{item.root, item.item.path}, item.item.line + 1,
                                       item.item.anchor);
            });
            m_source = source;
            lines->addWidget(source, 0, Qt::AlignLeft);
            column->addLayout(lines);
        }
    }
    m_choices = new ChoiceRow(choices(), true, this);
    column->addWidget(m_choices);
    // Called once by hand to set the starting line limit, since the signal connected next only
    // tells of later changes.
    followCard();
    connect(&m_tasks.state(), &TasksState::cardChanged, this, &FocusOffer::followCard);
}

// The callbacks read m_list when an answer is pressed, not when the row is made, so they act on
// the list last given to setList(). They dereference it unchecked: the card must hold a list for
// as long as it can be pressed.
std::vector<Choice> FocusOffer::choices()
{
    FocusOfferChoices::Answers answers;
    answers.decline = [this] { m_tasks.intents().declineOffer(*m_list); };
    answers.take = [this] { m_tasks.intents().takeOffer(*m_list); };
    // This is the offer of the current list, which may differ from m_offer or be empty by the time
    // of the press.
    answers.current = [this] { return m_list->offer; };
    answers.answer = [this] { m_tasks.intents().answerOffer(*m_list); };
    answers.focusTests = [this](const FailedTests& tests) { m_tasks.intents().focusTests(tests); };
    return FocusOfferChoices::make(m_offer, std::move(answers));
}

void FocusOffer::followCard()
{
    // Folded, the text stops at two lines; open, an empty limit lifts that and the capped box
    // bounds the height instead. Both pointers are null when there is no candidate or it is drawn
    // as a file-focus row.
    if (m_text)
        m_text->setLineLimit(m_tasks.state().focusQueue().cardOpen() ? std::nullopt
                                                                     : std::optional<int>(2));
    if (m_capped) m_capped->setOpen(m_tasks.state().focusQueue().cardOpen());
}

std::unique_ptr<QMenu> FocusOffer::menu()
{
    auto made = std::make_unique<QMenu>();
    // Without a candidate the menu stays empty, which contextMenuEvent() takes as a sign to show
    // none. The card is the context of the action's connection, so a menu that outlives the card
    // no longer calls into it.
    if (m_offer.candidate)
        made->addAction(QStringLiteral("Copy"), this, [this] {
            const IndexedItem& item = *m_offer.candidate;
            m_tasks.intents().copy(CopyText::untagged(item.item.displayText()), item.project);
        });
    return made;
}

void FocusOffer::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu comes up, so that the event does not travel on to the parent
    // widget.
    event->accept();
    if (std::unique_ptr<QMenu> made = menu(); !made->isEmpty())
        PopupMenu::show(std::move(made), event->globalPos());
}

void FocusOffer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FocusFrame::paint(painter, QRectF(rect()), chromeLook(*this), false, false);
}

FocusOffer::~FocusOffer()
{
    // The last hold of a list from the snapshot before is let go of on the pool.
    releaseOnPool(std::move(m_list));
}

void FocusOffer::setList(std::shared_ptr<const TaskList> list)
{
    // The new list is in place before the old one is handed to the pool. The widgets and m_offer
    // are left as they are, so a list with a different offer does not redraw the card.
    releaseOnPool(std::exchange(m_list, std::move(list)));
}

}  // namespace quorlen

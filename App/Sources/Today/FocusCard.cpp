/*
 * Builds the focus card from one item and the task list it came from, and rebuilds the content
 * whenever a row's state changes. `build` replaces the whole content: the head with the place in
 * the queue, the body with its box, then a question, refusal or peek choices where they apply. The
 * peek index is read afresh from the shared focus queue, where 0 means the focus itself, and it
 * decides the dimming, the choices, the frame and how `finish` works. Clicks, arrows and boxes act
 * through the intents, while changes come back as signals from the tasks state.
 */
#include "Today/FocusCard.h"

#include "Cards/ChoiceRow.h"
#include "Panel/ChromeLook.h"
#include "Panel/FocusCarry.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/PopupMenu.h"
#include "Rows/ItemMarker.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"
#include "Today/FileFocusRow.h"
#include "Today/FocusFrame.h"
#include "Today/FocusLabel.h"
#include "Today/FocusQueueText.h"
#include "Today/LeadText.h"
#include "Today/PeekButton.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// `kIndent`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kIndent = 26;
// Used both for the layout's margins and for the frame's inset, so that the content and the frame
// stay aligned.
constexpr int kGlowRoom = 4;

// The item's own line when no slim focus line is given: its text, two lines at most.
QWidget* plainLine(const IndexedItem& item, bool dim, QWidget* box, std::optional<WikiNotes> notes,
                   QWidget* parent)
{
    auto* line = new QWidget(parent);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::scaled(12));
    // The box may have been made for another parent and moves into this line; without one, a space
    // of 14 keeps the text indented.
    if (box) {
        box->setParent(line);
        row->addWidget(box, 0, Qt::AlignTop);
    } else {
        row->addSpacing(Metrics::scaled(14));
    }
    auto* text = new TaggedText(line);
    text->setSize(13, QFont::DemiBold);
    text->setWikiNotes(std::move(notes));
    text->setText(item.item.displayText());
    text->setLineLimit(2);
    text->setDim(dim);
    // Clicks on the words are left to the card, which handles them in `followClick`.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 1);
    return line;
}

}  // namespace

FocusCard::FocusCard(IndexedItem item, std::shared_ptr<const TaskList> list, TasksHandle tasks,
                     PanelState* state, FocusViews views, QWidget* parent)
    : Clickable(parent, Form::view),
      m_item(std::move(item)),
      m_key(TaskList::key(m_item)),
      m_list(std::move(list)),
      m_tasks(tasks),
      m_state(state),
      m_views(std::move(views))
{
    setToolTip(FocusKind::help(m_item.fileFocus, false));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(TaggedTextParsed::spoken(m_item.item.displayText()));
    // A card whose click does nothing here stays out of the keyboard's tab order.
    if (click() == FocusKind::Click::nothing || click() == FocusKind::Click::postPage)
        setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, &FocusCard::followClick);
    m_column = new QVBoxLayout(this);
    // Room for the glow around the frame.
    m_column->setContentsMargins(kGlowRoom, kGlowRoom, kGlowRoom, kGlowRoom);
    build();
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, &FocusCard::build);
    // The frame reads the hold and the peek: drawn again only when what it shows changes.
    connect(&m_tasks.state(), &TasksState::listInputsChanged, this, [this] {
        // Compared with the pair `paintEvent` last stored: when a peek begins, {false, false}
        // becomes {false, true} and the card repaints, while an unchanged pair ends here.
        const std::pair<bool, bool> framed{m_tasks.state().completion().isFading(m_item),
                                           peeking()};
        if (framed == m_framed) return;
        m_framed = framed;
        update();
    });
}

FocusCard::~FocusCard()
{
    // A card let go of after a change can hold the last of the list it was made from, and with
    // it the rows of the snapshot before: they are freed on the pool, not here.
    releaseOnPool(std::move(m_list));
}

qsizetype FocusCard::peek() const
{
    return m_tasks.state().focusQueue().peekIndex(*m_list);
}

FocusKind::Click FocusCard::click() const
{
    // No posts controller reaches the Today page yet, so the card has no post.
    return FocusKind::click(m_item.fileFocus,
                            {false, false, m_state != nullptr, false, m_item.project.has_value()});
}

FocusKind::Box FocusCard::boxKind() const
{
    return FocusKind::box(m_item.fileFocus, false, false);
}

void FocusCard::build()
{
    // Made from the old content before it is taken down, then restored onto the new content once
    // that is complete.
    const FocusCarry carry(m_content);
    if (m_content) {
        m_content->hide();
        // Deleted later, not at once: a rebuild can be set off by a click on a widget inside the
        // old content, whose handler is still running. It is hidden meanwhile so that it doesn't
        // show beside the new one.
        m_content->deleteLater();
    }
    // The old parts go with their content, so each pointer is cleared first and stays null unless
    // its part is made below.
    m_back = m_forward = nullptr;
    m_position = m_skipped = nullptr;
    m_body = m_box = m_refusal = m_tickAll = nullptr;
    m_choices = nullptr;

    m_content = new QWidget(this);
    m_column->addWidget(m_content);
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::scaled(4));
    column->addWidget(makeHead());

    if (FocusKind::body(m_item.fileFocus) == FocusKind::Body::fileRow) {
        // Relies on `FocusKind::body` naming a file row only for an item with `fileFocus`, which
        // is dereferenced here.
        m_body = new FileFocusRow(m_item, *m_item.fileFocus, m_tasks.state().focusQueue(),
                                  m_tasks.intents(), m_content);
    } else {
        m_box = makeBox();
        // A given slim line receives the box made just before; otherwise the plain line takes it
        // as its child.
        m_body = m_views.slimFocus
                     ? m_views.slimFocus(m_item, peeking(), m_box)
                     : plainLine(m_item, peeking(), m_box,
                                 m_tasks.state().detail().wikiNotes(m_item.root), m_content);
    }
    if (m_body) column->addWidget(m_body);

    auto indented = [&](QWidget* widget, int above) {
        auto* row = new QHBoxLayout;
        row->setContentsMargins(Metrics::scaled(kIndent), above, 0, 0);
        row->addWidget(widget);
        column->addLayout(row);
    };
    // The question belongs to one task by key, so one about another task doesn't appear on this
    // card. The view may also return null, and then no row is added.
    if (m_tasks.state().focusQueue().askingTickAll() == m_key && m_views.tickAllAsk)
        if ((m_tickAll = m_views.tickAllAsk(m_item))) indented(m_tickAll, 4);
    if (const auto& refusal = m_tasks.state().writer().refusal(); refusal && refusal->key == m_key)
        if (m_views.refusalLine && (m_refusal = m_views.refusalLine(refusal->text)))
            column->addWidget(m_refusal);
    // The choices need both a peeked task and a current focus, since "Focus Now" hands that focus
    // on to `bringForward`.
    if (peeking() && m_list->focus) {
        std::vector<Choice> choices;
        choices.push_back(Choice{QStringLiteral("Skip"),
                                 [this] { m_tasks.intents().skip(m_item); },
                                 true,
                                 QStringLiteral("Move to the back of the queue until tomorrow"),
                                 {}});
        choices.push_back(Choice{QStringLiteral("Focus Now"),
                                 [this] { m_tasks.intents().bringForward(m_item, m_list->focus); },
                                 true,
                                 QStringLiteral("Make this the focus"),
                                 {}});
        m_choices = new ChoiceRow(std::move(choices), true, m_content);
        column->addSpacing(Metrics::scaled(4));
        column->addWidget(m_choices);
    }
    // A finished focus fades out whole: frame and content.
    m_content->setVisible(!m_tasks.state().completion().isFading(m_item));
    carry.restore(m_content);
    // The frame is painted by the card and not by the content, so it needs its own repaint.
    update();
}

QWidget* FocusCard::makeHead()
{
    auto* head = new QWidget(m_content);
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(Metrics::scaled(kIndent), 0, 0, 0);
    row->setSpacing(Metrics::itemGap());
    row->addWidget(new FocusLabel(head), 0, Qt::AlignVCenter);
    if (m_list->skipped.contains(m_key)) {
        m_skipped = LeadText::label(QStringLiteral("Skipped today"), 11, QFont::Normal,
                                    Palette::Name::faint, head);
        row->addWidget(m_skipped, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    row->addSpacing(Metrics::itemGap());
    const qsizetype at = peek();
    const auto text = FocusQueueText::make(at, qsizetype(m_list->queue.size()), m_list->queued);
    // Without a text there is no position to show; the pointers for it and the arrows stay null
    // from `build`.
    if (!text) return head;
    m_position = LeadText::label(text->text, 11, QFont::Normal, Palette::Name::dim, head);
    m_position->setAccessibleName(text->spoken);
    if (!text->arrows) {
        row->addWidget(m_position, 0, Qt::AlignVCenter);
        return head;
    }
    auto* queue = new QHBoxLayout;
    queue->setSpacing(0);
    // The arrows step by one, -1 back and 1 forward, through the list this card was made from.
    m_back = new PeekButton(
        true, text->back, [this] { m_tasks.intents().stepFocus(-1, *m_list); }, head);
    m_forward = new PeekButton(
        false, text->forward, [this] { m_tasks.intents().stepFocus(1, *m_list); }, head);
    queue->addWidget(m_back);
    queue->addWidget(m_position);
    queue->addWidget(m_forward);
    row->addLayout(queue);
    return head;
}

QWidget* FocusCard::makeBox()
{
    switch (boxKind()) {
        case FocusKind::Box::none:
        case FocusKind::Box::publish:
            return nullptr;
        case FocusKind::Box::spacer: {
            auto* spacer = new QWidget(m_content);
            spacer->setFixedSize(1, 1);
            return spacer;
        }
        case FocusKind::Box::marker: {
            auto* marker = new ItemMarker(
                m_item.item.kind, m_item.item.status == ItemStatus::done, std::nullopt,
                [this] { finish(); }, m_content);
            marker->setSubject(TaggedTextParsed::spoken(m_item.item.displayText()));
            const auto& refusal = m_tasks.state().writer().refusal();
            // A refusal about this task marks the box too, while `build` adds its text as a line.
            marker->setRefused(refusal && refusal->key == m_key);
            return marker;
        }
        case FocusKind::Box::stack:
            if (!m_views.stackBox) return nullptr;
            // The raw list pointer is only lent for the call: the card holds the list for as long
            // as it lives.
            return m_views.stackBox(
                qsizetype(m_tasks.state().focusQueue().openTasks(m_item).size()),
                [this] { m_tasks.intents().tickBox(m_item, m_list.get()); });
    }
    return nullptr;
}

void FocusCard::finish()
{
    if (peeking()) {
        // Held before it is toggled, so the hold already stands when the item changes.
        m_tasks.intents().holdInPlace(*m_list, m_item);
        m_tasks.intents().toggle(m_item);
    } else {
        m_tasks.intents().finishFocus(m_item, *m_list);
    }
}

std::unique_ptr<QMenu> FocusCard::menu()
{
    auto made = std::make_unique<QMenu>();
    // With a queue of one there is nothing to skip to.
    if (m_list->queue.size() >= 2) {
        made->addAction(QStringLiteral("Skip"), this, [this] { m_tasks.intents().skip(m_item); });
        made->addSeparator();
    }
    // The card may be built again while its menu is open: the entries act only while it lasts.
    QPointer<FocusCard> self(this);
    if (m_views.focusMenu)
        m_views.focusMenu(
            *made, m_item,
            [self] {
                if (self) self->m_tasks.intents().unfocus(self->m_item);
            },
            [self] {
                if (self) self->finish();
            });
    return made;
}

void FocusCard::followClick()
{
    switch (click()) {
        case FocusKind::Click::postPage:
        case FocusKind::Click::nothing:
            return;
        case FocusKind::Click::projectPage:
            if (m_item.project) m_tasks.intents().showPage(*m_item.project);
            return;
        case FocusKind::Click::detail:
            // `m_state` is a `QPointer`: it turns null if the panel state is destroyed, and
            // `click` then sees no panel either.
            if (m_state) m_tasks.intents().openDetail(m_item, *m_state);
            return;
        case FocusKind::Click::toggleCard:
            m_tasks.intents().toggleCard();
            return;
    }
}

void FocusCard::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // With a short queue and no `focusMenu` view the menu has no entries, and nothing opens.
    // Otherwise ownership passes to the popup.
    if (std::unique_ptr<QMenu> made = menu(); !made->isEmpty())
        PopupMenu::show(std::move(made), event->globalPos());
}

void FocusCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stored before the early return, so a fading card is remembered too and the next change is
    // noticed.
    m_framed = {m_tasks.state().completion().isFading(m_item), peeking()};
    if (m_framed.first) return;
    // Inset by the layout's own margin of 4: a card of 300 by 100 gets a frame of 292 by 92 at (4,
    // 4).
    FocusFrame::paint(painter,
                      QRectF(rect()).adjusted(kGlowRoom, kGlowRoom, -kGlowRoom, -kGlowRoom),
                      chromeLook(*this), peeking(), !peeking());
}

}  // namespace quorlen

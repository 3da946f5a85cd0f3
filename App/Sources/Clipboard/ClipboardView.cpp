/*
 * Builds the clipboard tab and keeps it in step with the controller, the panel state and the
 * preferences. Their change signals and a timer all lead to refresh, which redraws the head, the
 * access card and the one block below it from current values, reusing widgets whose kind hasn't
 * changed. Scrolling and resizing go through followScroll, which tells the list which part is in
 * view so it can make tiles for it. The keyboard's selection is held here by copy id and passed to
 * the list, so it outlives the tiles.
 */
#include "Clipboard/ClipboardView.h"

#include "Clipboard/AccessCard.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/ClipboardViewList.h"
#include "Clipboard/ClipboardViewModel.h"
#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Rows/CutOffFade.h"
#include "Rows/QuietButton.h"
#include "Today/EmptyNote.h"

#include "Model/Clock.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

constexpr int kSpacing = 12;
// The scroll view is pulled up into the head's spacing by this much.
constexpr int kPull = 8;

// The colour is worked out once from the parent, which must not be null, so a label has to be made
// again when the palette changes. Plain text keeps any markup in the words from being interpreted.
QLabel* quietLabel(double points, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Typeface::sized(points));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    label->setPalette(colours);
    return label;
}

}  // namespace

ClipboardView::ClipboardView(PanelState& state, ClipboardController& clipboard,
                             Preferences& preferences, const Clock& clock, Sources sources,
                             QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_clipboard(clipboard),
      m_preferences(preferences),
      m_clock(clock),
      m_sources(std::move(sources)),
      m_model(new ClipboardViewModel(clipboard, this))
{
    setObjectName(u"clipboardView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Before scaling, 12 - 8 leaves 4 between head and scroll area, and the body's top margin of 8
    // makes it 12 again at rest. Scrolled tiles can thus run 8 closer to the head before they are
    // cut off.
    column->setSpacing(Metrics::scaled(kSpacing - kPull));
    auto* head = new QWidget(this);
    head->setObjectName(u"clipboardHead"_s);
    m_head = new QVBoxLayout(head);
    m_head->setContentsMargins(0, 0, 0, 0);
    m_head->setSpacing(Metrics::scaled(kSpacing));
    column->addWidget(head);
    // A factory may be unset or return null; the member then stays null and nothing is added.
    // refreshHead relies on m_focus to find the project card's position.
    if (m_sources.todaysFocus)
        if ((m_focus = m_sources.todaysFocus(head))) m_head->addWidget(m_focus);
    if (m_sources.squashNotice)
        if ((m_notice = m_sources.squashNotice(head))) m_head->addWidget(m_notice);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"clipboardBody"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    // The viewport can change height without this widget being resized, for instance when a card
    // in the head comes or goes, so its resizes are watched in eventFilter.
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    auto* content = new QWidget;
    content->setObjectName(u"clipboardBodyContent"_s);
    content->setAutoFillBackground(false);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, Metrics::scaled(kPull), 0, Metrics::scaled(kPull));
    m_body->setSpacing(Metrics::scaled(kSpacing));
    // The blocks stand at the top; the room below them is the page's own.
    m_body->addStretch(1);
    m_scroll->setWidget(content);
    fadesWhereCutOff(m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ClipboardView::followScroll);
    // The range changes when the content grows or shrinks, which can move the list within the
    // viewport without the scroll value changing.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ClipboardView::followScroll);

    const auto later = [this] { refresh(); };
    for (auto signal :
         {&ClipboardController::entriesChanged, &ClipboardController::waitingChanged,
          &ClipboardController::expandedChanged, &ClipboardController::accessCardSeenChanged,
          &ClipboardController::savingChanged, &ClipboardController::copiedChanged})
        connect(&m_clipboard, signal, this, later);
    for (auto signal : {&PanelState::clipShowChanged, &PanelState::queryChanged,
                        &PanelState::pickedChanged, &PanelState::focusDetailChanged})
        connect(&m_state, signal, this, later);
    for (auto signal : {&Preferences::quietModeChanged, &Preferences::keepCopiesClosedChanged,
                        &Preferences::dateStyleChanged, &Preferences::relativeWithinChanged})
        connect(&m_preferences, signal, this, later);
    // The ages move on by the minute.
    m_ages.setInterval(30s);
    // Two ticks a minute keep a shown age from lagging by more than about half a minute. Each tick
    // runs the whole refresh.
    connect(&m_ages, &QTimer::timeout, this, later);
    m_ages.start();
    // The first refresh comes last because it uses the head layout, the scroll area and the body
    // layout made above.
    refresh();
}

ClipboardView::~ClipboardView() = default;

ClipboardViewList* ClipboardView::list() const
{
    return m_list;
}

AccessCard* ClipboardView::accessCard() const
{
    return m_card;
}

QWidget* ClipboardView::projectCard() const
{
    return m_projectCard;
}

// The quiet and age functions read preferences and clock at each call, so a tile needn't be remade
// to follow them. They hold plain pointers, so both objects must outlive the tiles and the model
// that use them.
ClipRow::Context ClipboardView::tileContext() const
{
    ClipRow::Context context;
    context.scope = m_sources.place();
    Preferences* preferences = &m_preferences;
    const Clock* clock = &m_clock;
    context.quiet = [preferences] { return preferences->quietMode(); };
    context.age = [preferences, clock](const QDateTime& date) {
        const FriendlyDate dates(preferences->dateStyle(), preferences->relativeWithin(),
                                 Calendar::current(), QLocale());
        return TileParts::age(date, clock->now(), dates);
    };
    context.details = m_sources.details;
    return context;
}

void ClipboardView::refreshHead()
{
    const std::optional<RootPath> project = m_state.cardProject();
    // An unchanged project keeps its card. With a project set but no card, the factory is asked
    // again on each refresh, so one that returned null earlier gets another chance.
    if (project == m_cardProject && (m_projectCard || !project)) return;
    m_cardProject = project;
    if (m_projectCard) {
        m_head->removeWidget(m_projectCard);
        // deleteLater runs only once control is back in the event loop; hiding takes the old card
        // off the screen right away.
        m_projectCard->hide();
        m_projectCard->deleteLater();
        m_projectCard = nullptr;
    }
    if (!project || !m_sources.projectCard) return;
    QWidget* head = m_head->parentWidget();
    // The order is focus, project card, squash notice: the card goes to 1 behind a focus widget
    // and to 0 without one, and pushes the notice down.
    if ((m_projectCard = m_sources.projectCard(*project, head)))
        m_head->insertWidget(m_focus ? 1 : 0, m_projectCard);
}

void ClipboardView::refresh()
{
    // A signal raised while the tab is being redrawn ends here instead of starting a second pass
    // over half-replaced widgets.
    if (m_refreshing) return;
    m_refreshing = true;
    refreshHead();

    const auto access = m_clipboard.access();
    const auto cardKind = ClipboardNotes::card(access, m_clipboard.accessCardSeen());
    // An empty m_cardKind differs from every kind, none included, so the first refresh and the one
    // after a palette change always get past this test.
    if (cardKind != m_cardKind) {
        m_cardKind = cardKind;
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
        }
        m_card = nullptr;
        if (cardKind != ClipboardNotes::Card::none) {
            m_card = new AccessCard(m_clipboard, cardKind == ClipboardNotes::Card::denied,
                                    m_scroll->widget());
            // The access card is always at 0 in the body; showBlock and showSaved put their block
            // at 1 when it exists and at 0 otherwise.
            m_body->insertWidget(0, m_card);
            m_card->show();
        }
    }

    const std::optional<RootPath> place = m_sources.place();
    const QString word =
        ClipboardNotes::scopeWord(place.has_value(), place && m_sources.isSite(*place));
    const PanelState::ClipShow show = m_state.clipShow();
    const QString& query = m_state.query();
    std::vector<ClipboardEntry> copies;
    // With saved items showing, copies stays empty, so the count given to the notes is 0 and the
    // check below clears the selection.
    if (show != PanelState::ClipShow::saved) copies = m_clipboard.entriesIn(place, show, query);
    const auto& waiting = m_clipboard.waiting();
    const ClipboardNotes::Content content =
        ClipboardNotes::content({show, query, qsizetype(copies.size()), waiting.has_value(),
                                 m_preferences.keepCopiesClosed(), access, word});

    // A selection is kept only while its copy is listed. This has to run before the list case
    // moves copies into the model.
    if (m_selected && std::ranges::none_of(copies, [this](const ClipboardEntry& copy) {
            return copy.id == *m_selected;
        }))
        m_selected.reset();
    switch (content.block) {
        case ClipboardNotes::Content::Block::list: {
            ClipboardViewModel::Inputs inputs;
            if (content.waitingRow) inputs.waiting = waiting;
            inputs.copies = std::move(copies);
            inputs.quiet = m_preferences.quietMode();
            inputs.age = tileContext().age;
            // The model is filled before showBlock because a new list reads it in its constructor.
            // A list that is reused learns of the new rows only through the sync that follows.
            m_model->set(std::move(inputs));
            showBlock(content.block, {});
            m_list->sync();
            m_list->keep(m_selected);
            m_footer->setText(ClipboardNotes::footer(m_preferences.keepCopiesClosed(), access));
            break;
        }
        case ClipboardNotes::Content::Block::note:
            m_model->set({});
            showBlock(content.block, content.note);
            break;
        case ClipboardNotes::Content::Block::saved:
            m_model->set({});
            showSaved(place);
            break;
    }
    // Tiles made during this refresh don't know the selection yet, so the mark is set on all of
    // them. With nothing selected, no id matches and every mark is cleared.
    if (m_list)
        for (ClipRow* tile : m_list->tiles()) tile->setSelected(tile->id() == m_selected);
    m_refreshing = false;
    followScroll();
}

// Replaces the block under the access card, unless the same note or a list is already there.
// Reusing the list keeps its tiles and their keyboard focus across refreshes. For saved it only
// clears the old block and leaves m_block null, which showSaved then fills.
void ClipboardView::showBlock(ClipboardNotes::Content::Block block, const QString& note)
{
    using Block = ClipboardNotes::Content::Block;
    if (block == Block::note && m_note && m_note->text() == note && m_blockKind == block) return;
    if (block == Block::list && m_blockKind == block && m_list) return;
    // The note and the list are also held in m_block, so removing that one and the footer clears
    // every kind of block.
    for (QWidget* gone : {m_block.data(), static_cast<QWidget*>(m_footer.data())}) {
        if (!gone) continue;
        m_body->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_block = nullptr;
    m_note = nullptr;
    m_list = nullptr;
    m_footer = nullptr;
    m_blockKind = block;
    QWidget* content = m_scroll->widget();
    const int at = m_card ? 1 : 0;
    if (block == Block::note) {
        m_note = new EmptyNote(note, std::nullopt, content);
        m_block = m_note;
        m_body->insertWidget(at, m_block);
        m_block->show();
    } else if (block == Block::list) {
        m_list = new ClipboardViewList(
            *m_model, m_clipboard, tileContext(),
            [clipboard = QPointer<ClipboardController>(&m_clipboard)] {
                if (clipboard) clipboard->readWaiting();
            },
            this, content);
        m_block = m_list;
        m_body->insertWidget(at, m_block);
        m_footer = quietLabel(11, Palette::Name::faint, content);
        m_footer->setObjectName(u"clipboardFooter"_s);
        m_footer->setContentsMargins(Metrics::scaled(12), 0, Metrics::scaled(12), 0);
        m_body->insertWidget(at + 1, m_footer);
        m_list->show();
        m_footer->show();
    }
}

// Shows the saved sections of the tab's place, or those of the place for all copies when the tab
// has none; !own passes that difference on. With no such place, or no item matching the query, a
// note takes the block's position.
void ClipboardView::showSaved(const std::optional<RootPath>& own)
{
    using Block = ClipboardNotes::Content::Block;
    const std::optional<RootPath> place = own ? own : m_clipboard.allCopiesPlace();
    std::vector<ReferenceFile::Item> items;
    if (place) items = ClipboardNotes::matching(m_clipboard.saved(*place), m_state.query());
    if (items.empty()) {
        showBlock(Block::note, ClipboardNotes::savedNote(m_state.query()));
        return;
    }
    showBlock(Block::saved, {});
    QWidget* content = m_scroll->widget();
    if (m_sources.savedCard) {
        m_block = m_sources.savedCard(*place, std::move(items), !own, content);
    } else {
        // Without the saved card, the sections' titles in a plain list; a click copies one.
        m_block = new QWidget(content);
        auto* titles = new QVBoxLayout(m_block);
        titles->setContentsMargins(Metrics::rowMargins());
        titles->setSpacing(Metrics::textLineSpacing());
        QPointer<ClipboardController> clipboard(&m_clipboard);
        const bool allCopies = !own;
        for (const ReferenceFile::Item& item : items) {
            auto* title = new QuietButton(item.title, m_block);
            title->setObjectName(u"savedItem"_s);
            title->setFont(Typeface::sized(13));
            title->setColours(Palette::Name::text, Palette::Name::sage);
            title->setToolTip(u"Copy"_s);
            // The click keeps its own copies of item and place, since items is gone once this
            // function returns. The title is the connection's context, so the handler ends with
            // it.
            connect(title, &QAbstractButton::clicked, title,
                    [clipboard, item, at = *place, allCopies] {
                        if (clipboard) clipboard->copy(item, at, allCopies);
                    });
            titles->addWidget(title, 0, Qt::AlignLeft);
        }
    }
    m_block->setObjectName(u"savedBlock"_s);
    m_body->insertWidget(m_card ? 1 : 0, m_block);
    m_block->show();
    // Saved items come back each time the tab draws, so the next refresh makes them anew.
    m_blockKind.reset();
}

QString ClipboardView::note() const
{
    return m_note ? m_note->text() : QString();
}

QString ClipboardView::footer() const
{
    return m_footer ? m_footer->text() : QString();
}

// Turns the list's position in the viewport into the range of its own coordinates that is in view.
// Scrolled 300 past the list's top, the origin maps to -300, so top is 300, and a viewport 500
// high gives 300 to 800. During a refresh it does nothing, which is why refresh calls it after
// clearing the flag.
void ClipboardView::followScroll()
{
    if (!m_list || m_refreshing) return;
    const int top = -m_list->mapTo(m_scroll->viewport(), QPoint()).y();
    m_list->setVisibleRange(top, top + m_scroll->viewport()->height());
}

void ClipboardView::select(std::optional<QUuid> id)
{
    m_selected = id;
    if (!m_list) return;
    // keep comes before the tile is looked up: a copy outside the view has no tile until the list
    // is told to hold one for it. Without this, stepping past the made tiles would neither scroll
    // nor move the focus.
    m_list->keep(id);
    for (ClipRow* tile : m_list->tiles()) tile->setSelected(tile->id() == id);
    if (!id) return;
    if (ClipRow* tile = m_list->tile(*id)) {
        m_scroll->ensureWidgetVisible(tile, 0, Metrics::scaled(8));
        // The keyboard is on the selected tile, which is where assistive technology is too.
        tile->setFocus(Qt::TabFocusReason);
    }
}

// Returns true only for a key it has used, so the caller can pass the others on. At either end of
// the list, Up and Down leave the selection where it is but still count as used.
bool ClipboardView::keyPressed(const QKeyEvent& event)
{
    // Arrows and Enter on the number pad carry the keypad modifier; masking it lets them work like
    // the main keys, while Shift, Ctrl and the like are still turned away.
    const auto mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::NoModifier || !m_list) return false;
    const auto& copies = m_model->copies();
    if (copies.empty()) return false;
    // at is the end when nothing is selected, and then Down starts at the first copy and Up at the
    // last.
    const auto at =
        m_selected ? std::ranges::find(copies, *m_selected, &ClipboardEntry::id) : copies.end();
    switch (event.key()) {
        case Qt::Key_Down:
            if (at == copies.end())
                select(copies.front().id);
            else if (std::next(at) != copies.end())
                select(std::next(at)->id);
            return true;
        case Qt::Key_Up:
            if (at == copies.end())
                select(copies.back().id);
            else if (at != copies.begin())
                select(std::prev(at)->id);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // With no copy selected there is nothing to open, so the key is left for someone else.
            if (at == copies.end()) return false;
            m_clipboard.toggleRow(*at);
            return true;
        default:
            return false;
    }
}

bool ClipboardView::enterList()
{
    if (!m_list || m_model->copies().empty()) return false;
    select(m_model->copies().front().id);
    return true;
}

bool ClipboardView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) followScroll();
    // The list installs this view as a filter on each tile it makes, so arrows reach the selection
    // even when a tile has the focus. Other keys go on to the tile.
    if (event->type() == QEvent::KeyPress && qobject_cast<ClipRow*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            auto* tile = static_cast<ClipRow*>(watched);
            // A tile can get the focus without having been selected. Starting from it makes Down
            // go to the copy after it rather than to the first one.
            if (!m_selected) m_selected = tile->id();
            if (keyPressed(*key)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ClipboardView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followScroll();
}

void ClipboardView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::PaletteChange) return;
    // Labels take their colours when made: a new appearance makes them again, once it has
    // reached every widget inside.
    QTimer::singleShot(0, this, [this] {
        m_blockKind.reset();
        m_cardKind.reset();
        refresh();
    });
}

}  // namespace quorlen

/*
 * Draws one copied triage list and turns clicks and typing into calls on the controller. Four
 * controller signals lead to refresh, which copies the entry into m_entry and has redraw compare
 * each item's Shape with the one its row in m_shown was built from. Only rows that differ are
 * built again, and m_shown runs parallel to the items by index. The callbacks that build puts into
 * chips, pencil, field and folded line change nothing on the card: they call the controller, and
 * the row changes when its signal comes back through refresh.
 */
#include "Clipboard/TriageCard.h"

#include "Cards/ChoiceRow.h"
#include "Clipboard/ChipFlow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/TriageCardText.h"
#include "Clipboard/TriageChip.h"
#include "Clipboard/TriageNoteField.h"
#include "Clipboard/TriagePencil.h"
#include "Clipboard/TriageStatusLine.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Projects/ProgressBar.h"
#include "Settings/KeyText.h"
#include "TaskRows/TriageFoldedLine.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The colour is worked out from the parent's look once and stored in the label's palette, so a
// label does not follow a later change of appearance by itself. Plain text format keeps copied
// text that looks like markup from being rendered as such.
QLabel* label(const QString& text, double size, Palette::Name colour, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setFont(Typeface::sized(size));
    shown->setTextFormat(Qt::PlainText);
    QPalette colours = shown->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    shown->setPalette(colours);
    return shown;
}

}  // namespace

TriageCard::TriageCard(const ClipboardEntry& entry, ClipboardController& clipboard, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_clipboard(&clipboard)
{
    setObjectName(u"triageCard"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, Metrics::scaled(10), 0, 0);
    m_column->setSpacing(0);

    auto* card = new QVBoxLayout;
    card->setSpacing(Metrics::scaled(10));
    auto* head = new QHBoxLayout;
    head->setSpacing(Metrics::scaled(10));
    m_header = label(QString(), 11, Palette::Name::dim, this);
    m_header->setObjectName(u"triageHeader"_s);
    head->addWidget(m_header, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_bar = new ProgressBar(0, this);
    m_bar->setMaximumWidth(Metrics::scaled(90));
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    head->addWidget(m_bar, 1, Qt::AlignVCenter);
    card->addLayout(head);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(Metrics::scaled(10));
    card->addLayout(m_rows);
    m_column->addLayout(card);

    m_column->addSpacing(Metrics::scaled(10));
    m_status = new TriageStatusLine(this);
    m_column->addWidget(m_status);
    m_column->addSpacing(Metrics::scaled(6));

    const auto follow = [this] { refresh(); };
    connect(&clipboard, &ClipboardController::entriesChanged, this, follow);
    connect(&clipboard, &ClipboardController::savingChanged, this, follow);
    connect(&clipboard, &ClipboardController::copiedChanged, this, follow);
    connect(&clipboard, &ClipboardController::editingNoteChanged, this, follow);
    // This comes last because redraw uses the header, bar, row layout and status line without null
    // checks. m_actions is still null here, so this first pass appends the button row at the end
    // of the column.
    refresh(true);
}

TriageCard::~TriageCard()
{
    // The child widgets outlive this body: QWidget's destructor deletes them after the card's own
    // members are gone. From here on refresh and closeNote return at once.
    m_dying = true;
    // A field that has the keyboard tells the card when it goes; the card is going first.
    for (const Row& row : m_shown)
        if (row.field) row.field->forget();
}

// Null means that the controller is gone or no longer holds this copy, so a non-null result also
// proves m_clipboard, and callers use it without another check. They pass the controller a fresh
// ClipboardEntry rather than this element, so the argument stays intact if the operation changes
// the list.
const ClipboardEntry* TriageCard::current() const
{
    if (!m_clipboard) return nullptr;
    for (const auto& each : m_clipboard->entries())
        if (each.id == m_entry.id) return &each;
    return nullptr;
}

std::optional<qsizetype> TriageCard::editing() const
{
    if (!m_clipboard) return std::nullopt;
    const auto note = m_clipboard->editingNote();
    // The controller's open note names a copy and an item; one that belongs to another copy counts
    // as none here. So at most one row of this card is in its editing form.
    if (!note || note->first != m_entry.id) return std::nullopt;
    return note->second;
}

void TriageCard::refresh(bool whole)
{
    if (m_dying) return;
    // Requests add up: a refresh(true) that arrives while redraw(false) is running sets m_whole
    // and m_again and returns, and the loop then makes a second pass with `all` true. Clearing
    // m_whole before drawing, not after, is what keeps such a request from being lost.
    m_whole = m_whole || whole;
    // A row going away can close its note editor, which changes the controller again: that
    // change is drawn after this one, not inside it.
    if (m_refreshing) {
        m_again = true;
        return;
    }
    m_refreshing = true;
    do {
        m_again = false;
        const bool all = std::exchange(m_whole, false);
        // If the copy has left the controller's list, the card goes on showing its last state.
        if (const auto* now = current()) m_entry = *now;
        redraw(all);
    } while (m_again);
    m_refreshing = false;
}

TriageCard::Shape TriageCard::shapeOf(qsizetype index) const
{
    Shape shape;
    shape.folded = TriageCardText::folded(m_entry, index);
    if (const auto found = m_entry.decided.find(index); found != m_entry.decided.end())
        shape.picked = found->second;
    // The phase is recorded only where it is shown, on a folded Plan row, so a new phase does not
    // rebuild open rows or ones folded as Later or Drop.
    if (shape.folded && shape.picked == TriageChoice::plan) shape.phase = m_entry.phase;
    shape.editing = !shape.folded && editing() == index;
    // Typing stores the note on the copy with each edit. Were the text part of the shape while the
    // field is open, every keystroke would replace the field being typed into.
    if (!shape.editing)
        if (const auto note = m_entry.notes.find(index); note != m_entry.notes.end())
            shape.note = note->second;
    return shape;
}

void TriageCard::redraw(bool whole)
{
    // The conditional yields a temporary vector, which the reference keeps alive until the end of
    // the call. A copy without a triage list gives a count of 0 and so no rows.
    const auto& items = m_entry.triage ? m_entry.triage->items : std::vector<TriageList::Item>();
    const qsizetype count = qsizetype(items.size());
    const qsizetype left = TriageCardText::unsorted(m_entry);
    m_header->setText(TriageCardText::header(left));
    // Colours come from the card: on a change of appearance its parts learn of it after it.
    QPalette dim = m_header->palette();
    dim.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_header->setPalette(dim);
    m_bar->setFraction(TriageCardText::fraction(count, left));
    m_bar->setAccessibleName(m_header->text());

    // Rows are replaced, never deleted at once: the click that changed one may still be on
    // its way out of a chip inside it.
    if (whole || qsizetype(m_shown.size()) != count) {
        for (Row& row : m_shown) {
            m_rows->removeWidget(row.widget);
            row.widget->hide();
            row.widget->deleteLater();
        }
        m_shown.clear();
    }
    for (qsizetype index = 0; index < count; ++index) {
        const Shape shape = shapeOf(index);
        if (index < qsizetype(m_shown.size())) {
            // A row that looks the same keeps its widgets, and with them its focus and text
            // cursor.
            if (m_shown[index].shape == shape) continue;
            QWidget* old = m_shown[index].widget;
            m_shown[index] = build(index, shape);
            // replaceWidget hands back the layout item of the old widget, which the caller owns;
            // deleting it leaves the widget itself alive. The new row is already in m_shown when
            // the old one is hidden, so anything that hiding sets off finds the new state.
            delete m_rows->replaceWidget(old, m_shown[index].widget);
            old->hide();
            old->deleteLater();
        } else {
            m_shown.push_back(build(index, shape));
            m_rows->addWidget(m_shown.back().widget);
        }
        // Unchanged rows have left the loop by now, so only a freshly built field takes the focus,
        // not one that merely sits through a refresh. With the field as the timer's context, the
        // call is dropped if the field is deleted first.
        if (shape.editing)
            // The field takes the keyboard once it is on screen, on the next turn of the loop.
            QTimer::singleShot(0, m_shown[index].field, [field = m_shown[index].field] {
                field->setFocus(Qt::OtherFocusReason);
            });
    }

    // Each menu entry keeps only its project and looks the copy up when it is chosen, so it files
    // the copy as it stands then.
    std::vector<TriageStatusLine::Place> places;
    if (m_clipboard)
        for (const auto& scope : m_clipboard->fileUnderChoices())
            places.push_back({scope.name, [this, project = scope.place] {
                                  if (const auto* now = current())
                                      m_clipboard->fileUnder(project, ClipboardEntry(*now));
                              }});
    m_status->set(
        TriageCardText::status(m_entry, m_clipboard && m_clipboard->planFile(m_entry).has_value()),
        std::move(places), chromeLook(*this));

    const Buttons buttons{m_clipboard && m_clipboard->copied() == m_entry.id,
                          m_clipboard && m_clipboard->answersCopied() == m_entry.id,
                          TriageCardText::summaryEnabled(m_entry)};
    // m_buttons is empty before the first pass and so differs from any value, which makes that
    // pass build the row. Later the row is replaced only when a label or the summary's
    // availability changes.
    if (whole || m_buttons != buttons) {
        m_buttons = buttons;
        QPointer<ClipboardController> clipboard = m_clipboard;
        const auto act =
            [this, clipboard](void (ClipboardController::*operation)(const ClipboardEntry&)) {
                return [this, clipboard, operation] {
                    if (!clipboard) return;
                    if (const auto* now = current()) (clipboard->*operation)(ClipboardEntry(*now));
                };
            };
        std::vector<Choice> choices;
        choices.push_back({buttons.copied ? u"Copied"_s : u"Copy"_s,
                           act(&ClipboardController::copy),
                           true,
                           KeyText::withKey(u"Copy"_s, u"C"_s),
                           {}});
        choices.push_back({buttons.summaryCopied ? u"Copied"_s : u"Copy Summary"_s,
                           act(&ClipboardController::copySummary),
                           buttons.summary,
                           KeyText::withKey(u"Copy Summary"_s, u"C"_s),
                           {}});
        auto* row = new ChoiceRow(std::move(choices), true, this);
        row->setObjectName(u"triageActions"_s);
        if (m_actions) {
            // The swap works as it does for item rows: the click that changed the label may still
            // be running inside the old button row, so that one is hidden now and deleted later.
            delete m_column->replaceWidget(m_actions, row);
            m_actions->hide();
            m_actions->deleteLater();
        } else {
            m_column->addWidget(row);
        }
        m_actions = row;
    }
}

// Needs m_entry.triage and a valid index; redraw calls it only for indices below the item count,
// which is 0 without a list. A folded row sets only `folded` and `widget`. An open row sets the
// number, the chips and either the pencil or the field, and the members left null tell the
// accessors which form is showing.
TriageCard::Row TriageCard::build(qsizetype index, const Shape& shape)
{
    const TriageList::Item& item = m_entry.triage->items[size_t(index)];
    Row row;
    row.shape = shape;
    if (shape.folded && shape.picked) {
        row.folded = new TriageFoldedLine(
            int(item.number), item.text, TriageCardText::record(*shape.picked, shape.phase),
            [this, index] {
                if (const auto* now = current()) m_clipboard->unfold(index, ClipboardEntry(*now));
            },
            this);
        row.folded->setObjectName(u"triageFolded"_s);
        row.widget = row.folded;
        return row;
    }
    row.widget = new QWidget(this);
    row.widget->setObjectName(u"triageItem"_s);
    auto* line = new QHBoxLayout(row.widget);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::scaled(6));
    row.number = label(QString::number(item.number) + u'.', 13, Palette::Name::dim, row.widget);
    row.number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // All rows share one width, measured in the label's own font: with items 9 and 10 the template
    // is "00.", and right alignment then lines up the full stops.
    const QString widest = TriageCardText::numberTemplate(m_entry.triage->items);
    row.number->setFixedWidth(QFontMetrics(row.number->font()).horizontalAdvance(widest));
    line->addWidget(row.number, 0, Qt::AlignTop);

    auto* body = new QVBoxLayout;
    body->setSpacing(Metrics::scaled(6));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(Metrics::scaled(1));
    QLabel* text = label(item.text, 13, Palette::Name::text, row.widget);
    text->setWordWrap(true);
    texts->addWidget(text);
    if (item.reason) {
        QLabel* reason = label(*item.reason, 11, Palette::Name::faint, row.widget);
        reason->setWordWrap(true);
        texts->addWidget(reason);
    }
    body->addLayout(texts);

    auto* chips = new QWidget(row.widget);
    auto* flow = new ChipFlow(Metrics::scaledF(6), shape.editing, Metrics::scaledF(80), chips);
    const auto made = TriageChip::chips(
        shape.picked, item.recommended, [this, index](TriageChoice choice) { pick(index, choice); },
        chips);
    // The bound covers both the chips made and the row's fixed array of three.
    for (size_t each = 0; each < made.size() && each < row.chips.size(); ++each) {
        row.chips[each] = made[each];
        // The chips carry the same words in every row, so the item number is added to tell them
        // apart for a screen reader.
        made[each]->setAccessibleName(title(made[each]->choice()) + u' ' +
                                      QString::number(item.number));
        flow->addWidget(made[each]);
    }
    if (shape.editing) {
        // The text comes from m_entry because shape.note is left empty for a row being edited.
        const auto note = m_entry.notes.find(index);
        row.field = new TriageNoteField(
            note == m_entry.notes.end() ? QString() : note->second,
            [this, index] { closeNote(index); }, chips);
        row.field->setAccessibleName(TriageCardText::noteLabel(item.number));
        // textEdited fires for the user's typing but not for setText, so filling the field from
        // code does not write the note back.
        connect(row.field, &QLineEdit::textEdited, this, [this, index](const QString& typed) {
            if (const auto* now = current())
                m_clipboard->setTriageNote(typed, index, ClipboardEntry(*now));
        });
        flow->addWidget(row.field);
    } else {
        row.pencil = new TriagePencil(
            shape.note,
            [this, index] {
                if (m_clipboard) m_clipboard->setEditingNote(std::pair(m_entry.id, index));
            },
            chips);
        flow->addWidget(row.pencil);
    }
    body->addWidget(chips);
    line->addLayout(body, 1);
    return row;
}

void TriageCard::pick(qsizetype index, TriageChoice choice)
{
    // The copy as the controller holds it now, so that a decision taken meanwhile counts; a
    // second pick while the first one's write is on its way is refused there.
    if (const auto* now = current()) m_clipboard->sort(index, choice, ClipboardEntry(*now));
}

void TriageCard::closeNote(qsizetype index)
{
    if (m_dying || !m_clipboard) return;
    // A field may report its closing after another one was opened. If item 5 is being edited by
    // the time item 2's field goes, the indices differ and item 5 stays open.
    if (editing() == index) m_clipboard->setEditingNote(std::nullopt);
}

// Does the range check for the accessors below, which index m_shown only after this returns a
// widget.
QWidget* TriageCard::row(qsizetype index) const
{
    return index >= 0 && index < qsizetype(m_shown.size()) ? m_shown[size_t(index)].widget
                                                           : nullptr;
}

QLabel* TriageCard::number(qsizetype index) const
{
    return row(index) ? m_shown[size_t(index)].number : nullptr;
}

TriageChip* TriageCard::chip(qsizetype index, TriageChoice choice) const
{
    if (!row(index)) return nullptr;
    // A folded row holds three null chips, hence the check before choice().
    for (TriageChip* each : m_shown[size_t(index)].chips)
        if (each && each->choice() == choice) return each;
    return nullptr;
}

TriagePencil* TriageCard::pencil(qsizetype index) const
{
    return row(index) ? m_shown[size_t(index)].pencil : nullptr;
}

TriageNoteField* TriageCard::noteField(qsizetype index) const
{
    return row(index) ? m_shown[size_t(index)].field : nullptr;
}

TriageFoldedLine* TriageCard::foldedLine(qsizetype index) const
{
    return row(index) ? m_shown[size_t(index)].folded : nullptr;
}

void TriageCard::mousePressEvent(QMouseEvent* event)
{
    // QWidget's own handler ignores the press, which would send it on to the parent widget.
    event->accept();
}

void TriageCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void TriageCard::changeEvent(QEvent* event)
{
    // redraw sets palettes on child labels and not on the card, so the refresh below does not
    // bring this event back to the card.
    QWidget::changeEvent(event);
    // Labels hold their colours: a new appearance draws the card again.
    if (event->type() == QEvent::PaletteChange) refresh(true);
}

}  // namespace quorlen

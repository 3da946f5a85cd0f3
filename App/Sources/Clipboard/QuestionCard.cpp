/*
 * Builds the widgets for a question list once and afterwards keeps them in step with the entry's
 * answers. `build` makes a row for each question, and `buildFlow` fills a row that has choices
 * with chips followed by a pencil or a note field. Clicks and typing go to the controller; the
 * widgets follow when `set` brings the entry back. `set` updates rows in place and remakes a chip
 * line only when its editor has opened or closed. The event filter on the fields turns a lost
 * focus into closing the editor.
 */
#include "Clipboard/QuestionCard.h"

#include "Clipboard/ChipFlow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/QuestionCardChip.h"
#include "Clipboard/QuestionCardPencil.h"
#include "Clipboard/QuestionCardText.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"
#include "Panel/Typeface.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// `parent` must not be null, as the colour is looked up from it. Plain text format shows any
// markup in a question as it was written, where QLabel's default could render it.
QLabel* label(const QString& text, double size, QFont::Weight weight, Palette::Name colour,
              QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setWordWrap(true);
    made->setFont(Typeface::sized(size, weight));
    made->setForegroundRole(QPalette::WindowText);
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    made->setPalette(colours);
    return made;
}

}  // namespace

// Copies the entry but holds the controller by reference, so the controller has to outlive the
// card. The entry must have its `questions` set: `build` reads them without a check.
QuestionCard::QuestionCard(const ClipboardEntry& entry, ClipboardController& clipboard,
                           QWidget* parent)
    : QWidget(parent), m_entry(entry), m_clipboard(clipboard)
{
    setObjectName(u"questionCard"_s);
    build();
}

// Defined here because the header only declares `Tween`, and `m_grow` needs the full type to
// delete it.
QuestionCard::~QuestionCard() = default;

void QuestionCard::grow(QWidget* control)
{
    // With the panel's spring, or a short ease-out while the desktop asks for less motion.
    using namespace std::chrono_literals;
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    // The control can be deleted while the tween still runs, for instance when its line is remade,
    // so both callbacks hold guarded pointers.
    QPointer<QGraphicsOpacityEffect> fade = new QGraphicsOpacityEffect(control);
    fade->setOpacity(0);
    control->setGraphicsEffect(fade);
    QPointer<QWidget> shown(control);
    m_grow = std::make_unique<Tween>(
        motion.timers, motion.reduced ? 200ms : Tween::springDuration,
        motion.reduced ? Tween::easeOut(200ms) : Tween::spring(),
        [fade](double value) {
            // Opacity has to stay within 0 and 1 even where the curve runs past its end.
            if (fade) fade->setOpacity(std::clamp(value, 0.0, 1.0));
        },
        [shown] {
            // Taking the effect off also deletes it, and the control paints directly again.
            if (shown) shown->setGraphicsEffect(nullptr);
        });
}

// Does not check the range. Row indices were checked in `build`, and the fields carry those same
// indices.
const QuestionList::Question& QuestionCard::question(qsizetype index) const
{
    return m_entry.questions->questions[std::size_t(index)];
}

// A question without an answer and one with an empty note both give an empty string.
QString QuestionCard::note(qsizetype index) const
{
    const auto found = m_entry.answers.find(index);
    return found == m_entry.answers.end() ? QString() : found->second.note;
}

// The controller holds a single open editor as a pair of entry id and question index. One that is
// open on another entry counts as none here.
std::optional<qsizetype> QuestionCard::editing() const
{
    const auto& editor = m_clipboard.editingNote();
    if (!editor || editor->first != m_entry.id) return std::nullopt;
    return editor->second;
}

// Works in two passes: the first lays out the caption, headings and question texts in the order of
// the parts, the second adds to each row its chips or answer field.
void QuestionCard::build()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(12));
    const QuestionList& list = *m_entry.questions;
    if (QuestionCardText::showsCaption(list, m_entry.original)) {
        m_caption = label(*list.caption, 11, QFont::Normal, Palette::Name::faint, this);
        m_caption->setObjectName(u"questionCaption"_s);
        column->addWidget(m_caption);
    }
    const QString numbers = QuestionCardText::numberTemplate(list);
    for (const QuestionList::Part& part : list.parts) {
        if (part.kind == QuestionList::Part::Kind::heading) {
            QLabel* heading = label(part.heading, 11, QFont::DemiBold, Palette::Name::dim, this);
            heading->setObjectName(u"questionHeading"_s);
            column->addWidget(heading);
            continue;
        }
        // A part that points outside the list gets no row, which keeps every later
        // `question(row.index)` in range.
        if (part.question < 0 || part.question >= qsizetype(list.questions.size())) continue;
        const QuestionList::Question& q = question(part.question);
        auto* line = new QWidget(this);
        line->setObjectName(u"questionRow"_s);
        auto* across = new QHBoxLayout(line);
        across->setContentsMargins(0, 0, 0, 0);
        across->setSpacing(Metrics::scaled(6));
        QLabel* number =
            label(QString::number(q.number) + u'.', 13, QFont::Normal, Palette::Name::dim, line);
        // `label` turns wrapping on, but a number has to stay on one line.
        number->setWordWrap(false);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        QFont digits = number->font();
        // This font also measures the fixed width below, so the hint must be set before that.
        digits.setStyleHint(QFont::TypeWriter);
        number->setFont(digits);
        // The numbers line up on the widest one's width.
        number->setFixedWidth(QFontMetrics(digits).horizontalAdvance(numbers));
        across->addWidget(number, 0, Qt::AlignTop);
        Row row;
        row.index = part.question;
        row.body = new QVBoxLayout();
        row.body->setSpacing(Metrics::scaled(6));
        QLabel* text = label(q.text, 13, QFont::Normal, Palette::Name::text, line);
        text->setObjectName(u"questionText"_s);
        row.body->addWidget(text);
        // Gives the body layout its parent; the second pass finds the line widget through
        // `parentWidget()`.
        across->addLayout(row.body, 1);
        column->addWidget(line);
        m_rows.push_back(std::move(row));
    }
    for (Row& row : m_rows) {
        // A question without choices gets a field that stays as long as the card, while a chip
        // line may be replaced later.
        if (question(row.index).choices.isEmpty()) {
            row.field = makeField(row.index, row.body->parentWidget());
            row.body->addWidget(row.field);
        } else {
            buildFlow(row, editing() == row.index);
        }
    }
}

// Makes a whole new line of chips and swaps it for the old one, if there is one. The first time
// there is nothing to replace, so the line is simply added and nothing fades in.
void QuestionCard::buildFlow(Row& row, bool editing)
{
    QWidget* old = row.flow;
    auto* host = new QWidget(this);
    host->setObjectName(u"answerChips"_s);
    auto* flow = new ChipFlow(Metrics::scaled(6), editing, Metrics::scaled(80), host);
    flow->setContentsMargins(0, 0, 0, 0);
    const QuestionList::Question& q = question(row.index);
    const auto answer = m_entry.answers.find(row.index);
    // Empty both without an answer and with an answer that only has a note; no chip is on then, as
    // an empty optional equals no choice.
    const std::optional<QString> chosen =
        answer == m_entry.answers.end() ? std::nullopt : answer->second.choice;
    // The old chips go away with their line, so the row must not keep pointers to them.
    row.chips.clear();
    const qsizetype index = row.index;
    for (const QString& choice : q.choices) {
        // The chosen and the recommended answer are matched by their text, not by position.
        auto* chip = new QuestionCardChip(
            choice, chosen == choice, q.recommended == choice,
            [this, choice, index] { m_clipboard.choose(choice, index, m_entry); }, host);
        flow->addWidget(chip);
        row.chips.push_back(chip);
    }
    // Only one of the two is made below; the other must stay null, since `set` and the accessors
    // read it as not shown.
    row.pencil = nullptr;
    row.field = nullptr;
    if (editing) {
        row.field = makeField(index, host);
        flow->addWidget(row.field);
        // The field takes the keyboard once it stands in the line, on the next turn.
        QPointer<QLineEdit> field = row.field;
        // The line may be remade before the timer fires, so the field is checked again.
        QTimer::singleShot(0, this, [field] {
            if (field) field->setFocus(Qt::OtherFocusReason);
        });
    } else {
        row.pencil = new QuestionCardPencil(
            note(index),
            [this, index] { m_clipboard.setEditingNote(std::pair(m_entry.id, index)); }, host);
        flow->addWidget(row.pencil);
    }
    // Records what was built, so that `set` can tell when the controller's state has moved on.
    row.editorShown = editing;
    if (old) {
        // `replaceWidget` hands back the old layout item, which is the caller's to delete; the old
        // widget itself lives on.
        delete row.body->replaceWidget(old, host);
        host->show();
        if (editing && row.field)
            grow(row.field);
        else if (row.pencil)
            grow(row.pencil);
        // Hidden at once but deleted from the event loop, in case one of its widgets is still
        // handling the event that led here.
        old->hide();
        old->deleteLater();
    } else {
        row.body->addWidget(host);
    }
    row.flow = host;
}

// Serves both as the note field beside chips and as the answer field of a question without
// choices; either way the text is stored as the question's note.
QLineEdit* QuestionCard::makeField(qsizetype index, QWidget* parent)
{
    const QuestionList::Question& q = question(index);
    auto* field = new QLineEdit(note(index), parent);
    field->setObjectName(u"questionField"_s);
    field->setPlaceholderText(QuestionCardText::fieldPlaceholder(q));
    field->setAccessibleName(QuestionCardText::fieldName(q));
    field->setFont(Typeface::sized(13));
    field->setFrame(false);
    field->setMinimumHeight(Metrics::scaled(24));
    field->setTextMargins(Metrics::scaled(8), Metrics::scaled(4), Metrics::scaled(8),
                          Metrics::scaled(4));
    field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    colourField(field);
    // Lets the event filter tell which question a field belongs to.
    field->setProperty("question", qlonglong(index));
    field->installEventFilter(this);
    // `textEdited` comes only from the user's typing, so the `setText` calls in `set` are not sent
    // back to the controller.
    connect(field, &QLineEdit::textEdited, this,
            [this, index](const QString& text) { m_clipboard.setNote(text, index, m_entry); });
    return field;
}

// The text colours go through the palette and the background through a style sheet, where the
// HexArgb form keeps the fill's transparency.
void QuestionCard::colourField(QLineEdit* field) const
{
    const QColor fill = chromeColor(*this, Palette::Name::overlay);
    QPalette colours = field->palette();
    colours.setColor(QPalette::Text, chromeColor(*this, Palette::Name::text));
    colours.setColor(QPalette::PlaceholderText, chromeColor(*this, Palette::Name::faint));
    field->setPalette(colours);
    field->setStyleSheet(u"QLineEdit { background: %1; border: none; border-radius: %2px; }"_s
                             .arg(fill.name(QColor::HexArgb))
                             .arg(Metrics::scaled(5)));
}

// Rows are not made again here, so the new entry must hold the same questions in the same order.
void QuestionCard::set(const ClipboardEntry& entry)
{
    // Comes first, as `editing`, `question` and `note` all read `m_entry`.
    m_entry = entry;
    const std::optional<qsizetype> open = editing();
    for (Row& row : m_rows) {
        const QuestionList::Question& q = question(row.index);
        if (q.choices.isEmpty()) {
            // Setting the text moves the cursor to the end, so it is left alone when equal;
            // otherwise typing in the middle of a note would throw the cursor about.
            if (row.field && row.field->text() != note(row.index))
                row.field->setText(note(row.index));
            continue;
        }
        const bool editingThis = open == row.index;
        if (editingThis != row.editorShown) {
            // The new line is built from the new entry, so its chips and note need no further
            // update.
            buildFlow(row, editingThis);
            continue;
        }
        const auto answer = m_entry.answers.find(row.index);
        const std::optional<QString> chosen =
            answer == m_entry.answers.end() ? std::nullopt : answer->second.choice;
        for (QuestionCardChip* chip : row.chips) chip->setOn(chosen == chip->title());
        if (row.pencil) row.pencil->setNote(note(row.index));
        if (row.field && row.field->text() != note(row.index)) row.field->setText(note(row.index));
    }
}

bool QuestionCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Return ends the editing here; it never reaches the tile, which it would close.
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Losing the focus sends a FocusOut through this same filter, which closes a note
            // editor. An answer field only gives up the keyboard.
            field->clearFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The window losing the keyboard (a menu, another app) leaves the editor open.
        if (field && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const qsizetype index = field->property("question").toLongLong();
            // An answer field has no editor to close and stays in place.
            const bool withChoices = !question(index).choices.isEmpty();
            if (withChoices && editing() == index) {
                QPointer<QuestionCard> self(this);
                // Closed after the focus change has finished, as the field goes away with it.
                QTimer::singleShot(0, this, [self, index] {
                    // Checked again on the later turn: if the editor has moved from question 1 to
                    // question 3 by then, the index no longer matches and the new editor stays
                    // open.
                    if (self && self->editing() == index) self->m_clipboard.setEditingNote({});
                });
            }
        }
    }
    // A FocusOut is passed on, so the field still does its own handling of it.
    return QWidget::eventFilter(watched, event);
}

void QuestionCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The fields hold colours worked out when they were made, so these have to be worked out
    // again.
    if (event->type() == QEvent::PaletteChange)
        for (Row& row : m_rows)
            if (row.field) colourField(row.field);
}

// Empty for an unknown question or one without choices. The pointers last only until the line is
// remade.
std::vector<QuestionCardChip*> QuestionCard::chips(qsizetype question) const
{
    for (const Row& row : m_rows)
        if (row.index == question) return row.chips;
    return {};
}

// Null while the note editor is open, and for a question without choices.
QuestionCardPencil* QuestionCard::pencil(qsizetype question) const
{
    for (const Row& row : m_rows)
        if (row.index == question) return row.pencil;
    return nullptr;
}

// Null for a question with choices while its note editor is closed.
QLineEdit* QuestionCard::field(qsizetype question) const
{
    for (const Row& row : m_rows)
        if (row.index == question) return row.field;
    return nullptr;
}

// The question texts wrap, so the height depends on the width and is asked of the column layout.
int QuestionCard::heightForWidth(int width) const
{
    return layout() ? layout()->totalHeightForWidth(width) : 0;
}

}  // namespace quorlen

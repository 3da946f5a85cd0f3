/*
 * Lets the user turn a copied entry into a task or idea in one of the project's files. The text
 * field and the kind picker live as long as the form, while the card around them is made anew
 * whenever its wording, destination or file choice changes. Edits, a change of kind and a choice
 * of file all lead to refresh(), which compares the shape needed with the one built and then
 * updates the label, the note and whether the card can be submitted. Writing and closing are left
 * to the clipboard controller.
 */
#include "Clipboard/CaptureForm.h"

#include "Clipboard/Chip.h"
#include "Clipboard/ClipTransform.h"
#include "Clipboard/LinkCleaner.h"
#include "Mutations/NewTask.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// One segment of the kind picker: a chip that is on while its kind is chosen, told to
// assistive technology as a radio button.
Chip* segment(const QString& title, bool on, std::function<void()> pick, QWidget* parent)
{
    auto* chip = new Chip(title, on, {}, std::move(pick), parent);
    chip->setAccessibleName(title);
    chip->setAccessibleRole(QAccessible::RadioButton);
    chip->setAccessibleChecked(on);
    return chip;
}

}  // namespace

CaptureForm::CaptureForm(ClipboardEntry entry, ClipboardController& clipboard, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_clipboard(clipboard)
{
    setObjectName(u"captureForm"_s);
    // The callbacks hold a guarded pointer, so one that runs after the form is gone does nothing.
    const QPointer<CaptureForm> self(this);
    m_field = new CardField(this);
    GrowingField& field = m_field->field();
    field.setPlaceholderText(u"Item text"_s);
    field.onSubmit = [self](bool) {
        if (self) self->add();
    };
    field.onCancel = [self] {
        if (self) self->cancel();
    };
    field.onTextChanged = [self](const QString&) {
        if (self) self->refresh();
    };

    m_kind = new QWidget(this);
    m_kind->setAccessibleName(u"Kind"_s);
    auto* row = new QHBoxLayout(m_kind);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::scaled(4));
    m_task = segment(
        u"Task"_s, true,
        [self] {
            if (self) self->setIdea(false);
        },
        m_kind);
    m_idea = segment(
        u"Idea"_s, false,
        [self] {
            if (self) self->setIdea(true);
        },
        m_kind);
    row->addWidget(m_task);
    row->addWidget(m_idea);

    // The column must exist before the first refresh(), because build() puts the card into
    // layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    field.setText(itemText(m_clipboard.result(m_entry)));
    refresh();
    field.setFocusRequest(0);
}

QString CaptureForm::itemText(const QString& result)
{
    QString plain = ClipTransforms::apply(ClipTransform::plain, result, MarkdownStyle::standard,
                                          UnindentMode::common, LinkCleaner::defaults());
    static const QRegularExpression runs(u"\\s+"_s);
    // Line breaks count as white space, so several lines become one: " a\n\n b " turns into " a b
    // ", and the trimming below leaves "a b". Text of nothing but white space ends up empty.
    plain.replace(runs, u" "_s);
    qsizetype start = 0;
    qsizetype end = plain.size();
    while (start < end && (plain[start] == u' ' || plain[start] == u'\t')) ++start;
    while (end > start && (plain[end - 1] == u' ' || plain[end - 1] == u'\t')) --end;
    return plain.mid(start, end - start);
}

void CaptureForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each showing starts from the copy again.
    m_field->field().setText(itemText(m_clipboard.result(m_entry)));
}

QString CaptureForm::destination(const RootPath& file) const
{
    const QString label = m_clipboard.label(file);
    const QString prefix = file.path.size() < label.size()
                               ? label.left(label.size() - file.path.size() - 1)
                               : QString();
    return prefix.isEmpty() ? file.path : prefix + u" › "_s + file.path;
}

std::optional<RootPath> CaptureForm::shownFile() const
{
    // A file picked in the menu wins; until then the first target file of the entry's project
    // stands in, and without files there is none.
    if (m_file) return m_file;
    const auto files = m_clipboard.targetFiles(m_entry.project);
    if (files.empty()) return std::nullopt;
    return files.front();
}

QString CaptureForm::note() const
{
    const auto file = shownFile();
    if (!file) return QString();
    return u"Goes at the top of "_s + file->path.mid(file->path.lastIndexOf(u'/') + 1) + u" as "_s +
           (m_ideaKind ? u"an idea"_s : u"a task"_s) + u". The copy stays."_s;
}

void CaptureForm::setIdea(bool idea)
{
    // Picking the kind already chosen changes nothing, and the chips are left as they are.
    if (idea == m_ideaKind) return;
    m_ideaKind = idea;
    m_task->setOn(!idea);
    m_idea->setOn(idea);
    m_task->setAccessibleChecked(!idea);
    m_idea->setAccessibleChecked(idea);
    refresh();
}

void CaptureForm::refresh()
{
    const auto files = m_clipboard.targetFiles(m_entry.project);
    const auto file = shownFile();
    // Holds just what needs a new card. The menu is offered only from two files on, since with one
    // there is nothing to choose.
    Shape shape{m_ideaKind, file ? destination(*file) : u"No task files yet"_s, files.size() >= 2};
    // Typing refreshes too but leaves the shape as it was, so the card is not rebuilt under the
    // user's cursor.
    if (m_shape != shape) build(shape);
    m_field->field().setLabel(m_ideaKind ? u"New idea"_s : u"New task"_s);
    const QString text = note();
    m_card->noteLabel()->setText(text);
    m_card->noteLabel()->setVisible(!text.isEmpty());
    // Needs a file to write to, text that NewTask::line accepts, and no write of this entry under
    // way.
    m_card->setCanSubmit(file && NewTask::line(m_field->field().text(), true) &&
                         !m_clipboard.writing(m_entry.id));
}

void CaptureForm::build(const Shape& shape)
{
    m_shape = shape;
    // Asked before the field moves: setParent() hides a widget, which takes its focus away. The
    // focus is given back once the new card stands.
    const bool hadFocus = m_field->field().hasFocus();
    // The field and the picker are taken out before the old card is deleted, because a widget
    // deletes its children and the typed text would go with them.
    m_field->setParent(this);
    m_kind->setParent(this);
    delete m_card;
    const QPointer<CaptureForm> self(this);
    EditCard::Fields fields;
    fields.action = shape.idea ? u"New idea in"_s : u"New task in"_s;
    fields.destination = shape.destination;
    if (shape.chooses) {
        fields.choose = [self](QWidget* at) {
            if (self) self->openMenu(at);
        };
        fields.chooseHelp = u"Choose the file to add it to"_s;
    }
    fields.note = QString();
    fields.verb = shape.idea ? u"Add Idea"_s : u"Add Task"_s;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->add();
    };
    fields.field = m_field;
    fields.choice = m_kind;
    // Hidden by the change of parent, so it has to be shown again.
    m_kind->show();
    m_card = new EditCard(std::move(fields), this);
    layout()->addWidget(m_card);
    if (hadFocus) m_field->field().setFocus();
}

void CaptureForm::openMenu(QWidget* at)
{
    const auto files = m_clipboard.targetFiles(m_entry.project);
    const auto current = shownFile();
    // Each opening makes a new menu from the files as they are now; deleting the last one keeps
    // menus from piling up as children of the form.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"fileMenu"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(Typeface::sized(12).pointSizeF());
    for (const RootPath& file : files) {
        QAction* action = m_menu->addAction(m_clipboard.label(file));
        action->setFont(mono);
        action->setCheckable(true);
        action->setChecked(current && *current == file);
        connect(action, &QAction::triggered, this, [this, file] {
            // Kept as the user's choice, which shownFile() and add() prefer from now on.
            m_file = file;
            refresh();
        });
    }
    // popup() returns at once, unlike exec(); the choice arrives later through `triggered`.
    m_menu->popup(at->mapToGlobal(QPoint(0, at->height() + 4)));
}

void CaptureForm::add()
{
    const QString text = m_field->field().text();
    // Submitting from the field comes straight here and not through the card's button, so empty
    // text is turned away here too.
    if (text.trimmed().isEmpty()) return;
    auto file = m_file;
    if (!file) {
        const auto files = m_clipboard.targetFiles(m_entry.project);
        if (files.empty()) return;
        file = files.front();
    }
    // The entry goes along with the text, which the user may have edited by now.
    m_clipboard.add(text, m_ideaKind, *file, m_entry);
}

void CaptureForm::cancel()
{
    // Does nothing when no capture is open, so a second cancel has no effect.
    if (!m_clipboard.capturing()) return;
    // Closing is the controller's: the form goes when its copy no longer captures.
    m_clipboard.closeCapture();
}

}  // namespace quorlen

/*
 * Lets the user file one clipboard entry under a title in a reference file. The destination, the
 * note and the button's verb are derived afresh from place() and the controller. Each change goes
 * through refresh(), which rebuilds the card when its Shape differs and otherwise updates the note
 * and submit state. Saving and closing are handed to the controller.
 */
#include "Clipboard/SaveForm.h"

#include "Clipboard/ReferenceFile.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Without a slash lastIndexOf() gives -1, so the whole string is returned.
QString lastPart(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QString trimmedTitle(const QString& title)
{
    qsizetype start = 0;
    qsizetype end = title.size();
    while (start < end && (title[start] == u' ' || title[start] == u'\t')) ++start;
    while (end > start && (title[end - 1] == u' ' || title[end - 1] == u'\t')) --end;
    return title.mid(start, end - start);
}

}  // namespace

SaveForm::SaveForm(ClipboardEntry entry, ClipboardController& clipboard,
                   std::optional<RootPath> scope, QWidget* parent)
    : QWidget(parent), m_entry(std::move(entry)), m_clipboard(clipboard), m_scope(std::move(scope))
{
    setObjectName(u"saveForm"_s);
    // The callbacks hold a guarded pointer, which becomes null once the form is destroyed, so a
    // late call does nothing.
    const QPointer<SaveForm> self(this);
    m_field = new CardField(this);
    GrowingField& field = m_field->field();
    field.setPlaceholderText(u"Title"_s);
    field.setLabel(u"Reference title"_s);
    field.onSubmit = [self](bool) {
        if (self) self->save();
    };
    field.onCancel = [self] {
        if (self) self->cancel();
    };
    field.onTextChanged = [self](const QString&) {
        if (self) self->refresh();
    };
    // Has to exist before refresh(), because build() adds the card to layout().
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    field.setText(title());
    refresh();
    field.setFocusRequest(0);
}

QString SaveForm::title() const
{
    if (m_entry.agents) return u"Agent map"_s;
    return ReferenceFile::defaultTitle(m_clipboard.result(m_entry));
}

// Showing the form puts the default title back in place of whatever the field held.
void SaveForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_field->field().setText(title());
}

// A fixed scope wins, then the folder picked in the menu, then the controller's place for all
// copies. With none of these the result is empty and submitting is disabled.
std::optional<RootPath> SaveForm::place() const
{
    if (m_scope) return m_scope;
    if (m_chosen) return RootPath{*m_chosen, QString()};
    return m_clipboard.allCopiesPlace();
}

// The added slash keeps a neighbour apart: with home /home/a, the folder /home/a/x becomes ~/x but
// /home/ab stays whole.
QString SaveForm::homed(const QString& folder) const
{
    const QString home = m_clipboard.home.isEmpty() ? QDir::homePath() : m_clipboard.home;
    if (folder == home) return u"~"_s;
    if (folder.startsWith(home + u'/')) return u"~"_s + folder.mid(home.size());
    return folder;
}

QString SaveForm::name() const
{
    if (m_scope) {
        for (const auto& scope : m_clipboard.scopes())
            if (scope.place == *m_scope) return scope.name;
        return u"This project"_s;
    }
    const auto at = place();
    if (!at) return QString();
    for (const QString& id : m_clipboard.rootIds())
        if (id == at->root) return homed(m_clipboard.rootFolder(id));
    return u"This folder"_s;
}

// Without a scope, root ~/work and file docs/ref.md give "~/work/docs › ref.md". A file directly
// in the root adds no folder part.
QString SaveForm::destination() const
{
    const auto at = place();
    if (!at) return u"Choose a folder"_s;
    const RootPath file = m_clipboard.referenceFile(*at);
    QString label;
    if (m_scope) {
        label = name();
    } else {
        const auto ids = m_clipboard.rootIds();
        if (std::ranges::find(ids, file.root) != ids.end())
            label = homed(m_clipboard.rootFolder(file.root));
        const qsizetype slash = file.path.lastIndexOf(u'/');
        if (slash > 0) label += u'/' + file.path.left(slash);
    }
    return label + u" › "_s + lastPart(file.path);
}

// Offers to create the file when it does not exist yet; otherwise previews the heading, with "…"
// standing for a blank title.
QString SaveForm::note() const
{
    const auto at = place();
    const QString fileName =
        at ? lastPart(m_clipboard.referenceFile(*at).path) : m_clipboard.referencesName();
    if (at && !m_clipboard.exists(m_clipboard.referenceFile(*at)))
        return name() + u" has no "_s + fileName + u". Create it, with this item?"_s;
    QString shown = trimmedTitle(m_field->field().text());
    if (shown.isEmpty()) shown = u"…"_s;
    return u"Adds it as ## "_s + shown + u" at the end of "_s + fileName +
           u", listed under Saved. The copy stays."_s;
}

QString SaveForm::verb() const
{
    const auto at = place();
    if (at && !m_clipboard.exists(m_clipboard.referenceFile(*at)))
        return u"Create "_s + lastPart(m_clipboard.referenceFile(*at).path);
    return u"Save"_s;
}

// Typing a title leaves Shape unchanged, so the card around the field survives each keystroke. The
// folder chooser appears only without a scope and with at least two roots.
void SaveForm::refresh()
{
    Shape shape{destination(), !m_scope && m_clipboard.rootIds().size() >= 2, verb()};
    if (m_shape != shape) build(shape);
    // Follows the build, which may have replaced the card and leaves its note empty.
    m_card->noteLabel()->setText(note());
    m_card->setCanSubmit(place() && !trimmedTitle(m_field->field().text()).isEmpty() &&
                         !m_clipboard.writing(m_entry.id));
}

void SaveForm::build(const Shape& shape)
{
    m_shape = shape;
    // Read before the field is moved, since changing its parent can lose the focus; it is given
    // back at the end.
    const bool hadFocus = m_field->field().hasFocus();
    // Takes the field out of the old card first: deleting a widget deletes its children, and the
    // typed title would go with it.
    m_field->setParent(this);
    delete m_card;
    const QPointer<SaveForm> self(this);
    EditCard::Fields fields;
    fields.action = u"Save in"_s;
    fields.destination = shape.destination;
    if (shape.chooses) {
        fields.choose = [self](QWidget* at) {
            if (self) self->openMenu(at);
        };
        fields.chooseHelp = u"Choose the folder; All copies remembers it"_s;
    }
    fields.note = QString();
    fields.verb = shape.verb;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->save();
    };
    fields.field = m_field;
    m_card = new EditCard(std::move(fields), this);
    layout()->addWidget(m_card);
    if (hadFocus) m_field->field().setFocus();
}

void SaveForm::openMenu(QWidget* at)
{
    const auto current = place();
    // popup() returns at once, so the menu outlives this call and is removed at the next opening.
    delete m_menu;
    m_menu = new QMenu(this);
    m_menu->setObjectName(u"folderMenu"_s);
    for (const QString& id : m_clipboard.rootIds()) {
        QAction* action = m_menu->addAction(homed(m_clipboard.rootFolder(id)));
        action->setCheckable(true);
        action->setChecked(current && current->root == id);
        connect(action, &QAction::triggered, this, [this, id] {
            // The choice stays in the form until save() passes the place on; refresh() shows the
            // new destination.
            m_chosen = id;
            refresh();
        });
    }
    m_menu->popup(at->mapToGlobal(QPoint(0, at->height() + 4)));
}

void SaveForm::save()
{
    const auto at = place();
    if (!at) return;
    // The last argument is true when the form has no fixed scope.
    m_clipboard.save(m_field->field().text(), m_entry, *at, !m_scope);
}

void SaveForm::cancel()
{
    m_clipboard.closeSave();
}

}  // namespace quorlen

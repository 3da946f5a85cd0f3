/*
 * Lets the user rename one project in a card with a text field, a note, a refusal line and, where
 * it applies, a button back to the folder's name. Each change of text goes through check(), which
 * stores a verdict and updates the card; submit() acts on that stored verdict, not on a new one. A
 * rename goes to the library and then calls the close callback, while a closed index leaves the
 * card open with a refusal. The library is held by reference and must outlive the card.
 */
#include "Projects/RenameCard.h"

#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"
#include "Projects/ProjectRename.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Snapshot/IndexSnapshot.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

void colour(QLabel* label, Palette::Name name)
{
    if (!label) return;
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*label, name));
    label->setPalette(colours);
}

}  // namespace

// Returns null when there is no snapshot or the project isn't in it, so callers must test the
// result. The close callback is then dropped without being called.
RenameCard* RenameCard::make(const RootPath& project, Library& library, std::function<void()> close,
                             QWidget* parent)
{
    const auto snapshot = library.snapshot();
    if (!snapshot || !snapshot->project(project)) return nullptr;
    return new RenameCard(project, library, std::move(close), parent);
}

RenameCard::RenameCard(RootPath project, Library& library, std::function<void()> close,
                       QWidget* parent)
    : QWidget(parent), m_project(std::move(project)), m_library(library), m_close(std::move(close))
{
    setObjectName(u"renameCard"_s);
    const auto snapshot = m_library.snapshot();
    const auto info = snapshot ? snapshot->project(m_project) : std::nullopt;
    // make() has just found the project, but the snapshot is fetched anew here, so an empty
    // project stands in if it is gone.
    const Project shown = info ? info->project : Project();

    m_field = new CardField(this);
    GrowingField& field = m_field->field();
    field.setPlaceholderText(shown.folderName);
    field.setLabel(u"New name for "_s + shown.name);
    field.setSelectsAll(true);
    // The callbacks are held by other objects and could be called once the card is gone; the
    // guarded pointer turns such a call into nothing.
    const QPointer<RenameCard> self(this);
    field.onSubmit = [self](bool) {
        if (self) self->submit();
    };
    field.onCancel = [self] {
        if (self) self->cancel();
    };
    field.onTextChanged = [self](const QString&) {
        if (self) self->check();
    };

    // Otherwise m_folderName isn't set here, and the card gets no such choice.
    if (ProjectRename::offersFolderName(shown)) {
        m_folderName = new QuietButton(u"Use Folder Name"_s, this);
        m_folderName->setObjectName(u"useFolderName"_s);
        m_folderName->setFont(Typeface::sized(12));
        m_folderName->setColours(Palette::Name::dim, Palette::Name::text);
        m_folderName->setToolTip(u"Show it under "_s + shown.folderName +
                                 u" again; its earlier names still find it"_s);
        connect(m_folderName, &QAbstractButton::clicked, this, &RenameCard::useFolderName);
    }

    EditCard::Fields fields;
    fields.action = u"Rename"_s;
    fields.destination = shown.name;
    // Both lines are always there and hidden while empty, so a keystroke only changes text.
    fields.note = QString();
    fields.refusal = QString();
    fields.verb = u"Rename"_s;
    fields.verbHelp = u"Rename (Return)"_s;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->submit();
    };
    fields.field = m_field;
    fields.choice = m_folderName;
    m_card = new EditCard(std::move(fields), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);

    // Seeding: the current name, all of it selected, so typing replaces it.
    field.setText(shown.name);
    field.selectAll();
    field.setFocusRequest(1);
    // Gives the card a verdict for the seeded name before anything is typed. It has to follow the
    // making of m_card, which check() updates.
    check();
}

QString RenameCard::text() const
{
    return m_field->field().text();
}

void RenameCard::setText(const QString& text)
{
    m_field->field().setText(text);
    // Checks directly, so the verdict fits the new text even if the field reports no change.
    check();
}

QString RenameCard::note() const
{
    QLabel* label = m_card->noteLabel();
    // isHidden() asks about the label's own state. isVisible() would also be false while the card
    // itself isn't on screen yet.
    return label && !label->isHidden() ? label->text() : QString();
}

QString RenameCard::refusal() const
{
    QLabel* label = m_card->refusalLabel();
    return label && !label->isHidden() ? label->text() : QString();
}

void RenameCard::check()
{
    const auto snapshot = m_library.snapshot();
    const auto info = snapshot ? snapshot->project(m_project) : std::nullopt;
    // If the project has left the snapshot, the last verdict and the lines on the card stay as
    // they were.
    if (!info) return;
    m_verdict = ProjectRename::check(text(), *info, snapshot);
    m_card->setCanSubmit(m_verdict.canRename);
    m_field->setWarns(m_verdict.warns);
    if (QLabel* label = m_card->noteLabel()) {
        label->setText(m_verdict.note);
        label->setVisible(!m_verdict.note.isEmpty());
        colour(label, m_verdict.warns ? Palette::Name::amber : Palette::Name::faint);
    }
    // A refusal belongs to an earlier attempt, so the next check takes it away.
    showRefusal(QString());
}

void RenameCard::showRefusal(const QString& text)
{
    if (QLabel* label = m_card->refusalLabel()) {
        label->setText(text);
        label->setVisible(!text.isEmpty());
    }
}

// Only a rename reaches the close call at the end; the other two outcomes return and leave the
// card open with the typed text.
void RenameCard::submit()
{
    switch (ProjectRename::submitting(m_verdict, m_library.indexOpen())) {
        case ProjectRename::Submit::nothing:
            return;
        case ProjectRename::Submit::indexClosed:
            showRefusal(ProjectRename::indexClosedNote());
            return;
        case ProjectRename::Submit::rename:
            m_library.renameProject(m_project, text());
            break;
    }
    if (m_close) m_close();
}

// Skips the verdict, since the typed text plays no part. Passing no name is what asks the library
// for the folder's own.
void RenameCard::useFolderName()
{
    if (ProjectRename::usingFolderName(m_library.indexOpen()) ==
        ProjectRename::Submit::indexClosed) {
        showRefusal(ProjectRename::indexClosedNote());
        return;
    }
    m_library.renameProject(m_project, std::nullopt);
    if (m_close) m_close();
}

// Closes without touching the library, so the typed text is dropped.
void RenameCard::cancel()
{
    if (m_close) m_close();
}

void RenameCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show scrolls; showing the card again later doesn't move the list under the
    // user.
    if (m_scrolled) return;
    m_scrolled = true;
    // Once laid out, the enclosing scroll view moves so that the whole card shows.
    const QPointer<RenameCard> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Climbs the parents to the nearest scroll area and stops there. Without one nothing
        // happens.
        for (QWidget* at = self->parentWidget(); at; at = at->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(at)) {
                scroll->ensureWidgetVisible(self, 0, 0);
                return;
            }
    });
}

}  // namespace quorlen

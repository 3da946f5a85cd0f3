/*
 * Builds an edit card around one text field and ties both to the squash draft. Typing goes through
 * edited(), which updates the button and writes the text into the draft. Submitting from the field
 * or the card sends a confirmation that carries no text, so the draft must already hold the latest
 * edit. Cancelling from either place clears the draft.
 */
#include "TaskRows/PhaseSquashCard.h"

#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksEditors.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Just spaces and tabs count as blank, and so does an empty text, since the loop then finds
// nothing to reject.
bool blank(const QString& text)
{
    for (const QChar c : text)
        if (c != u' ' && c != u'\t') return false;
    return true;
}

}  // namespace

bool PhaseSquashCard::canSubmit(const QString& text)
{
    return !blank(text);
}

PhaseSquashCard::PhaseSquashCard(PhaseSquashDraft draft, const TasksEditors& editors,
                                 TaskIntents& intents, QWidget* parent)
    : QWidget(parent),
      m_draft(std::move(draft)),
      m_editors(&editors),
      m_intents(intents),
      m_field(new CardField)
{
    setObjectName(u"phaseSquashCard"_s);
    GrowingField& field = m_field->field();
    field.setText(m_draft.text);
    field.setPlaceholderText(u"Done (squashed): \u2026"_s);
    field.setLabel(u"The squashed line"_s);
    field.setMono(true);
    field.setSelectsAll(false);
    field.setFocusRequest(0);
    // The callbacks hold the card weakly, so one that runs after the card is destroyed does
    // nothing.
    QPointer<PhaseSquashCard> self(this);
    field.onSubmit = [self](bool) {
        if (self && self->m_editors && canSubmit(self->m_field->field().text()))
            self->m_intents.confirmPhaseSquash();
    };
    field.onCancel = [self] {
        if (self) self->close();
    };
    field.onTextChanged = [self](const QString& text) {
        if (self) self->edited(text);
    };

    EditCard::Fields fields;
    fields.action = u"Squash "_s + m_draft.phase + u" into one line"_s;
    fields.note = u"Replaces "_s + QString::number(m_draft.replaces) + u" done lines in "_s +
                  m_draft.file.path.section(u'/', -1) + u". The heading and its text stay."_s;
    fields.verb = u"Squash"_s;
    fields.canSubmit = canSubmit(m_draft.text);
    if (m_draft.refusal) fields.refusal = m_draft.refusal->message;
    fields.cancel = [self] {
        if (self) self->close();
    };
    fields.submit = [self] {
        if (self && self->m_editors && canSubmit(self->m_field->field().text()))
            self->m_intents.confirmPhaseSquash();
    };
    fields.field = m_field;
    m_card = new EditCard(std::move(fields), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
}

void PhaseSquashCard::edited(const QString& text)
{
    m_card->setCanSubmit(canSubmit(text));
    if (!m_editors) return;
    std::optional<PhaseSquashDraft> open = m_editors->squashing();
    // With no draft open there is nothing to update, so a late edit can't bring back a squash that
    // was closed.
    if (!open) return;
    // The editors' current draft is changed rather than m_draft, which keeps the values the card
    // was built with.
    open->text = text;
    open->refusal.reset();
    m_intents.setSquashing(open);
}

void PhaseSquashCard::close()
{
    if (m_editors) m_intents.setSquashing(std::nullopt);
}

}  // namespace quorlen

/*
 * Builds an edit card around a version field, a checkbox for clearing results and one checkbox per
 * failed test. Each edit goes through `change`, which applies it to the row's own copy, to refresh
 * the note and the button, and then to the editors' current draft. Submitting and cancelling act
 * on the editors' draft through `TaskIntents`; the row does not close itself.
 */
#include "TaskRows/NewRoundRow.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/Typeface.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksEditors.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// `parent` must not be null, since the colour is looked up from it. Plain text keeps names with
// markup characters as they are written.
QLabel* small(const QString& text, Palette::Name colour, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(Typeface::sized(11));
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    label->setPalette(palette);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

// For the path "qa/login.md" last run for 1.4 this gives "login.md, after 1.4"; without an earlier
// round, just "login.md".
QString NewRoundRow::destination(const RoundDraft& round)
{
    QString made = round.file.path.section(u'/', -1);
    if (round.summary.ran) made += u", after "_s + *round.summary.ran;
    return made;
}

namespace {

QString putsBack()
{
    return PlatformWording::key(Qt::Key_Z, Qt::ControlModifier) + u" puts it all back."_s;
}

}  // namespace

// With 7 of 12 tests passed, the clearing note begins "Unticks 7 of 12 tests". The counts come
// from the summary, which no edit in this row changes, so only the clear checkbox switches the
// wording.
QString NewRoundRow::note(const RoundDraft& round)
{
    // Only a round that clears the results unticks anything.
    if (!round.clearResults) return u"Logs the round and keeps the results. "_s + putsBack();
    return u"Unticks "_s + QString::number(round.summary.passed()) + u" of "_s +
           QString::number(round.summary.tests.size()) + u" tests and logs the round. "_s +
           putsBack();
}

QString NewRoundRow::label(const TestRound::Test& test)
{
    return test.id ? *test.id + u". "_s + test.name : test.name;
}

NewRoundRow::NewRoundRow(RoundDraft round, const TasksEditors& editors, TaskIntents& intents,
                         QWidget* parent)
    : QWidget(parent),
      m_round(std::move(round)),
      m_editors(&editors),
      m_intents(intents),
      m_field(new CardField)
{
    setObjectName(u"newRoundRow"_s);
    // The callbacks below are held by other objects, so they go through this pointer and do
    // nothing once the row is gone.
    QPointer<NewRoundRow> self(this);

    // The version row.
    auto* versionRow = new QWidget;
    auto* row = new QHBoxLayout(versionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::itemGap());
    GrowingField& field = m_field->field();
    // The text is set before `onTextChanged` is attached. `change` uses `m_card`, which is null
    // until the end of the constructor, so filling in the field must not count as an edit.
    field.setText(m_round.version);
    field.setPlaceholderText(u"Version"_s);
    field.setLabel(u"Version for the next round"_s);
    field.setMono(true);
    field.setSelectsAll(false);
    field.setFocusRequest(0);
    field.onSubmit = [self](bool) {
        if (self) self->submit();
    };
    field.onCancel = [self] {
        if (self) self->cancel();
    };
    field.onTextChanged = [self](const QString& text) {
        if (!self) return;
        self->change([&](RoundDraft& draft) { draft.version = text; });
    };
    row->addWidget(m_field, 1);
    if (m_round.fromChangelog) {
        m_changelog = small(u"from CHANGELOG.md"_s, Palette::Name::faint, versionRow);
        row->addWidget(m_changelog);
    }

    // The options column.
    auto* options = new QWidget;
    auto* column = new QVBoxLayout(options);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::cardLineSpacing());
    m_clear = new QCheckBox(u"Clear Result lines"_s, options);
    m_clear->setFont(Typeface::sized(12));
    // Checked before connecting, for the same reason: `toggled` would otherwise reach `change`
    // while there is no card.
    m_clear->setChecked(m_round.clearResults);
    connect(m_clear, &QCheckBox::toggled, this, [self](bool on) {
        if (self) self->change([on](RoundDraft& draft) { draft.clearResults = on; });
    });
    column->addWidget(m_clear);
    const std::vector<TestRound::Test> failed = m_round.summary.failed();
    // Without failures there is no heading and no box: `m_bugs` stays null and `m_failures` empty.
    if (!failed.empty()) {
        // For "docs/BUGS.md" that does not exist yet this reads "Log failures in BUGS.md (new):".
        m_bugs = new QLabel(u"Log failures in "_s + m_round.bugs.path.section(u'/', -1) +
                                (m_round.bugsExists ? QString() : u" (new)"_s) + u':',
                            options);
        m_bugs->setFont(Typeface::sized(12));
        column->addWidget(m_bugs);
        for (const TestRound::Test& test : failed) {
            auto* line = new QWidget(options);
            auto* parts = new QHBoxLayout(line);
            parts->setContentsMargins(Metrics::scaled(16), 0, 0, 0);
            parts->setSpacing(Metrics::scaled(6));
            const QString testKey = key(test);
            auto* box = new QCheckBox(label(test), line);
            box->setFont(Typeface::sized(12));
            box->setChecked(m_round.picked.contains(testKey));
            const bool logged = m_round.logged.contains(testKey);
            // A failure already logged cannot be picked or unpicked; its box only shows what the
            // draft holds.
            box->setEnabled(!logged);
            connect(box, &QCheckBox::toggled, this, [self, testKey](bool on) {
                if (!self) return;
                self->change([&](RoundDraft& draft) {
                    if (on)
                        draft.picked.insert(testKey);
                    else
                        draft.picked.remove(testKey);
                });
            });
            parts->addWidget(box);
            if (logged) parts->addWidget(small(u"already there"_s, Palette::Name::faint, line));
            parts->addStretch(1);
            column->addWidget(line);
            m_failures.push_back(box);
        }
    }

    EditCard::Fields fields;
    fields.action = u"New round of"_s;
    fields.destination = destination(m_round);
    fields.chooseHelp = u"Choose where it goes"_s;
    fields.note = note(m_round);
    fields.verb = u"New Round"_s;
    fields.verbHelp = u"Start the round with the tests picked"_s;
    fields.canSubmit = TasksEditors::roundReady(m_round);
    if (m_round.refusal) fields.refusal = m_round.refusal->message;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->submit();
    };
    fields.field = versionRow;
    fields.extra = options;
    m_card = new EditCard(std::move(fields), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, Metrics::scaled(2));
    layout->addWidget(m_card);
}

// `edit` runs twice, on two different drafts, so it must set values outright and not depend on
// being called once. Applying it to a fresh copy of the editors' draft, instead of sending
// `m_round`, keeps whatever else has changed in that draft. Without an open draft only this card
// is refreshed.
void NewRoundRow::change(const std::function<void(RoundDraft&)>& edit)
{
    edit(m_round);
    m_card->setCanSubmit(TasksEditors::roundReady(m_round));
    if (QLabel* shown = m_card->noteLabel()) shown->setText(note(m_round));
    if (!m_editors) return;
    std::optional<RoundDraft> open = m_editors->round();
    if (!open) return;
    edit(*open);
    m_intents.setRound(open);
}

void NewRoundRow::submit()
{
    // The field calls this directly, whatever the state of the card's button, so readiness is
    // checked again here, and on the editors' draft, which is the one confirmed.
    if (m_editors && m_editors->round() && TasksEditors::roundReady(*m_editors->round()))
        m_intents.confirmRound();
}

void NewRoundRow::cancel()
{
    // Setting no round drops the draft; a later `change` then finds none and sends nothing.
    if (m_editors) m_intents.setRound(std::nullopt);
}

}  // namespace quorlen

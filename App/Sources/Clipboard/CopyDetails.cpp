/*
 * Builds the open block of one copy as a single column of gaps, parts and an action row, and keeps
 * it in step with the controller. Controller signals lead to refresh(), which takes the copy anew
 * by its id, then rebuilds the column or updates its parts in place. followForm() comes after that
 * and swaps the details for the form the controller holds, while showParts() settles what is
 * hidden and how high each gap is. Clicks go the other way: they look the copy up again and call
 * the controller.
 */
#include "Clipboard/CopyDetails.h"

#include "Cards/ChoiceRow.h"
#include "Clipboard/AgentMapList.h"
#include "Clipboard/CaptureForm.h"
#include "Clipboard/Chip.h"
#include "Clipboard/ChipFlow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/QuestionCard.h"
#include "Clipboard/SaveForm.h"
#include "Clipboard/SaveToPostForm.h"
#include "Clipboard/TransformChips.h"
#include "Panel/Metrics.h"

#include <QApplication>
#include <QMouseEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

using CopyDetailsParts::Act;
using CopyDetailsParts::Kind;

CopyDetails::CopyDetails(const ClipboardEntry& entry, ClipboardController& clipboard,
                         Context context, QWidget* parent)
    : QWidget(parent),
      m_entry(entry),
      m_clipboard(clipboard),
      m_context(std::move(context)),
      m_kind(CopyDetailsParts::kind(entry)),
      m_column(new QVBoxLayout(this))
{
    setObjectName(u"copyDetails"_s);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    build();
    // Runs after build(), so a form already held on the copy takes its place over parts that
    // exist.
    followForm();
    for (auto signal :
         {&ClipboardController::entriesChanged, &ClipboardController::copiedChanged,
          &ClipboardController::editingNoteChanged, &ClipboardController::savingChanged})
        connect(&m_clipboard, signal, this, &CopyDetails::refresh);
}

QWidget* CopyDetails::triageStandIn(const ClipboardEntry&, ClipboardController&, QWidget* parent)
{
    auto* card = new QWidget(parent);
    card->setObjectName(u"triageCard"_s);
    return card;
}

// Looks the copy up by id, since m_entry is only the state at the last refresh. The result is a
// copy of the entry, so it stays valid if a controller call changes the list; it is none once the
// entry has left the list.
std::optional<ClipboardEntry> CopyDetails::current() const
{
    for (const ClipboardEntry& entry : m_clipboard.entries())
        if (entry.id == m_entry.id) return entry;
    return std::nullopt;
}

void CopyDetails::clear()
{
    // The open form outlives a new build of the details: it goes back after them.
    if (m_form) m_column->removeWidget(m_form);
    // Removing an item from a layout does not delete it, so the form and its gap survive the loop
    // below, which deletes whatever it finds in the column.
    if (m_formGap) m_column->removeItem(m_formGap);
    m_hidden.clear();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // deleteLater() leaves the widget alive until the event loop runs, so it is hidden now
            // or it would show through the new parts.
            widget->hide();
            widget->deleteLater();
        }
        // This frees the layout's item only; the widget goes by its own deferred deletion.
        delete item;
    }
    // These are plain pointers to chips that die with their host, so they must not outlast it.
    m_imageChips.clear();
    m_imageSpecs.clear();
    m_actionList.clear();
    m_questions = nullptr;
    m_transforms = nullptr;
    m_map = nullptr;
    m_triage = nullptr;
    m_qaChip = nullptr;
    m_imageHost = nullptr;
    // The old row still lives until its deferred deletion, so its pointer would not be null by
    // itself. Left set, updateActions() would try to replace a row that is no longer in the
    // column, and the new row would never be added.
    m_actions = nullptr;
}

// Fills an empty column for m_kind. A gap goes in directly before the part it belongs to, because
// showParts() judges a gap by the widget right after it. The action row is added last and so lies
// under the part.
void CopyDetails::build()
{
    const int gap = Metrics::scaled(10);
    switch (m_kind) {
        case Kind::media:
            if (!CopyDetailsParts::imageChips(m_entry).empty()) {
                m_column->addSpacing(gap);
                buildImageChips();
            }
            break;
        case Kind::triage:
            m_column->addSpacing(gap);
            m_triage = m_context.triageCard(m_entry, m_clipboard, this);
            if (m_triage) m_column->addWidget(m_triage);
            break;
        case Kind::agents:
            m_column->addSpacing(gap);
            // The agents are present here: kind() gives this kind only for an entry that has them,
            // and m_kind and m_entry are set from the same entry.
            m_map = new AgentMapList(*m_entry.agents, this);
            m_column->addWidget(m_map);
            break;
        case Kind::questions: {
            m_column->addSpacing(gap);
            m_qaChip = new Chip(
                u"Q&A"_s, true, {},
                [this] {
                    // The copy is fetched at the click, so the toggle acts on its present state
                    // and does nothing if it is gone.
                    if (const auto entry = current()) m_clipboard.toggleQA(*entry);
                },
                this);
            auto* chipLine = new QWidget(this);
            auto* flow = new ChipFlow(Metrics::scaled(6), false, Metrics::scaled(80), chipLine);
            flow->setContentsMargins(0, 0, 0, 0);
            flow->addWidget(m_qaChip);
            m_column->addWidget(chipLine);
            m_column->addSpacing(gap);
            m_questions = new QuestionCard(m_entry, m_clipboard, this);
            m_column->addWidget(m_questions);
            break;
        }
        case Kind::transforms:
            m_transforms = new TransformChips(m_entry, m_clipboard, m_context.hidden,
                                              m_context.openLink, this);
            m_column->addSpacing(gap);
            m_column->addWidget(m_transforms);
            break;
    }
    updateActions();
}

void CopyDetails::buildImageChips()
{
    m_imageSpecs = CopyDetailsParts::imageChips(m_entry);
    auto* host = new QWidget(this);
    host->setObjectName(u"imageChips"_s);
    auto* flow = new ChipFlow(Metrics::scaled(6), false, Metrics::scaled(80), host);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const CopyDetailsParts::ImageChip& spec : m_imageSpecs) {
        auto* chip = new Chip(
            spec.title, spec.on, {},
            [this, half = spec.half] {
                const auto entry = current();
                if (!entry) return;
                if (half)
                    m_clipboard.toggleHalf(*entry);
                else
                    m_clipboard.toggleJPEG(*entry);
            },
            host);
        chip->setToolTip(spec.help);
        flow->addWidget(chip);
        m_imageChips.push_back(chip);
    }
    m_imageHost = host;
    m_column->addWidget(host);
}

// Works out the buttons from the controller's present flags and swaps the row only when they
// differ. The old row's place in the column is reused, so its gap stays right above it.
void CopyDetails::updateActions()
{
    CopyDetailsParts::Flags flags;
    flags.copied = m_clipboard.copied() == m_entry.id;
    flags.answersCopied = m_clipboard.answersCopied() == m_entry.id;
    flags.claudeCopied = m_clipboard.claudeCopied() == m_entry.id;
    flags.offersClaude = m_context.offersClaude && ClipboardController::offersCopyForClaude();
    if (m_kind == Kind::questions) {
        flags.canSend = m_clipboard.canSendAnswers(m_entry);
        flags.sendTitle = m_clipboard.sendTitle(m_entry);
    }
    if (m_kind == Kind::transforms) flags.opens = m_clipboard.openTarget(m_entry).has_value();
    if (m_kind == Kind::media)
        flags.offersPost = m_clipboard.offersSaveToPost(m_entry, m_context.scope);
    const auto list = CopyDetailsParts::actions(m_kind, m_entry, flags);
    // An unchanged list keeps the same buttons, and with them any keyboard focus they have.
    if (m_actions && list == m_actionList) return;
    m_actionList = list;
    std::vector<Choice> choices;
    for (const CopyDetailsParts::Action& action : list)
        choices.push_back({action.title,
                           [this, act = action.act] { run(act); },
                           action.enabled,
                           action.help,
                           {}});
    ChoiceRow* old = m_actions;
    m_actions = list.empty() ? nullptr : new ChoiceRow(std::move(choices), true, this);
    if (m_actions) m_actions->setObjectName(u"detailsActions"_s);
    if (old) {
        if (m_actions) {
            // replaceWidget() hands back the old layout item, which the caller owns and must
            // delete.
            delete m_column->replaceWidget(old, m_actions);
            // A child added to a parent that is already showing stays hidden until it is shown. If
            // a form is open, showParts() hides the row again later in the refresh.
            m_actions->show();
        } else {
            m_column->removeWidget(old);
        }
        old->hide();
        // A click on one of the old buttons may have led here, so the row must outlive the call.
        old->deleteLater();
    } else if (m_actions) {
        m_column->addSpacing(Metrics::scaled(10));
        m_column->addWidget(m_actions);
    }
}

// Carries out a button's action on the copy as it is now; a button pressed after the copy has gone
// does nothing.
void CopyDetails::run(Act act)
{
    const auto entry = current();
    if (!entry) return;
    switch (act) {
        case Act::copy:
            m_clipboard.copy(*entry);
            break;
        case Act::copySummary:
            m_clipboard.copySummary(*entry);
            break;
        case Act::copyAnswers:
            m_clipboard.copyAnswers(*entry);
            break;
        case Act::sendAnswers:
            m_clipboard.sendAnswers(*entry);
            break;
        case Act::saveReference:
            m_clipboard.startSave(*entry);
            break;
        case Act::addItem:
            m_clipboard.startCapture(*entry);
            break;
        case Act::open:
            // The target is worked out again at the click and may be none by then, even though the
            // button was offered.
            if (const auto target = m_clipboard.openTarget(*entry)) m_clipboard.open(*target);
            break;
        case Act::openImage:
            m_clipboard.openImage(*entry);
            break;
        case Act::copyForClaude:
            m_clipboard.copyForClaude(*entry);
            break;
        case Act::saveToPost:
            m_clipboard.startSaveToPost(*entry);
            break;
    }
}

void CopyDetails::refresh()
{
    const auto entry = current();
    // A copy no longer listed leaves the block as it last was.
    if (!entry) return;
    const Kind kind = CopyDetailsParts::kind(*entry);
    // Compared before m_entry is overwritten below. Switching the questions on changes the kind
    // and rebuilds, while a changed answer alone goes to the existing card through set().
    const bool rebuilt =
        kind != m_kind || entry->questions != m_entry.questions || entry->agents != m_entry.agents;
    m_entry = *entry;
    if (rebuilt) {
        m_kind = kind;
        clear();
        build();
        // Made after the block was shown, the new parts show now rather than on a later turn.
        for (int i = 0; i < m_column->count(); ++i)
            if (QWidget* widget = m_column->itemAt(i)->widget()) widget->show();
    } else {
        if (m_questions) m_questions->set(m_entry);
        if (m_transforms) m_transforms->set(m_entry);
        if (m_kind == Kind::media) {
            const auto specs = CopyDetailsParts::imageChips(m_entry);
            // Chips and specs are matched by position; the size check keeps the index within both.
            if (specs.size() == m_imageChips.size())
                for (std::size_t i = 0; i < specs.size(); ++i) m_imageChips[i]->setOn(specs[i].on);
            m_imageSpecs = specs;
        }
        updateActions();
    }
    // Comes after the parts are updated, so parts or buttons made just now are hidden too if a
    // form is open, and so the focus search reads the current action list.
    followForm();
    updateGeometry();
}

// Should the controller hold several forms on the copy, the first match wins: save to post, then
// capture, then save.
CopyDetails::Form CopyDetails::heldForm() const
{
    if (m_clipboard.savingToPost() == m_entry.id) return Form::saveToPost;
    if (m_clipboard.capturing() == m_entry.id) return Form::capture;
    if (m_clipboard.saving() == m_entry.id) return Form::save;
    return Form::none;
}

QWidget* CopyDetails::makeForm(Form form)
{
    switch (form) {
        case Form::saveToPost:
            return new SaveToPostForm(m_entry, m_clipboard, m_context.isFocus, m_context.scope,
                                      this);
        case Form::capture:
            return new CaptureForm(m_entry, m_clipboard, this);
        case Form::save:
            return new SaveForm(m_entry, m_clipboard, m_context.scope, this);
        case Form::none:
            break;
    }
    return nullptr;
}

void CopyDetails::followForm()
{
    const Form held = heldForm();
    // The same form stays as it is; only its place at the end of the column and the hidden parts
    // are settled again.
    if (held == m_formKind) {
        showParts();
        return;
    }
    const Form closing = m_formKind;
    // Read before the form is hidden, because hiding a widget takes the focus away from it. No
    // focus widget at all also counts as the form having had the keys.
    const QWidget* focus = QApplication::focusWidget();
    const bool formHadKeys = m_form && (!focus || m_form->isAncestorOf(focus));
    if (m_formGap) {
        m_column->removeItem(m_formGap);
        // A spacer has no parent to delete it, and removeItem() gives it back to the caller.
        delete m_formGap;
        m_formGap = nullptr;
    }
    if (m_form) {
        m_column->removeWidget(m_form);
        m_form->hide();
        // The form may be answering its own key or click: it goes once that is done.
        m_form->deleteLater();
        m_form = nullptr;
    }
    m_formKind = held;
    if (held != Form::none) {
        // The form shows at once: a fade still running over the details ends here.
        setGraphicsEffect(nullptr);
        m_form = makeForm(held);
        // Starts without height and outside the column; showParts() places it above the form and
        // sizes it.
        m_formGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    showParts();
    if (m_form) m_form->show();
    // Focus moves only when a form closed with none taking over and it had the keys; otherwise it
    // would be pulled from wherever the user is now.
    if (held != Form::none || closing == Form::none || !formHadKeys || !m_actions) return;
    // Back from the form, the keyboard is on the button that opened it.
    const Act opener = closing == Form::saveToPost ? Act::saveToPost
                       : closing == Form::capture  ? Act::addItem
                                                   : Act::saveReference;
    // Buttons were made from m_actionList in the same order, so an index means the same in both.
    // If the opener is no longer offered, the focus is left alone.
    for (std::size_t i = 0; i < m_actionList.size() && i < m_actions->buttons().size(); ++i)
        if (m_actionList[i].act == opener) m_actions->buttons()[i]->setFocus(Qt::OtherFocusReason);
}

// With a form open only the form shows, under the image chips when it saves to a post; each
// gap shows only above a part that shows.
void CopyDetails::showParts()
{
    if (m_form) {
        // A rebuild or a newly added action row can put parts after the form, so the gap and then
        // the form are moved back to the end.
        if (m_column->indexOf(m_form) != m_column->count() - 1) {
            m_column->removeItem(m_formGap);
            m_column->removeWidget(m_form);
            m_column->addItem(m_formGap);
            m_column->addWidget(m_form);
        }
    }
    const auto shows = [this](const QWidget* widget) {
        return !m_form || widget == m_form.data() ||
               (m_formKind == Form::saveToPost && widget == m_imageHost.data());
    };
    // Only what the form hid comes back: a part may keep itself hidden.
    if (m_form) {
        for (int i = 0; i < m_column->count(); ++i) {
            QWidget* widget = m_column->itemAt(i)->widget();
            // Skipping hidden parts also keeps a repeated call from recording the same part twice
            // in m_hidden.
            if (!widget || shows(widget) || widget->isHidden()) continue;
            widget->hide();
            m_hidden.push_back(widget);
        }
    } else {
        // A recorded part may have been deleted while the form was open, when its row was
        // replaced; its pointer is null by then.
        for (const QPointer<QWidget>& widget : m_hidden)
            if (widget) widget->show();
        m_hidden.clear();
    }
    const int gap = Metrics::scaled(10);
    for (int i = 0; i < m_column->count(); ++i) {
        QSpacerItem* spacer = m_column->itemAt(i)->spacerItem();
        if (!spacer) continue;
        QWidget* next = i + 1 < m_column->count() ? m_column->itemAt(i + 1)->widget() : nullptr;
        // With a save to post open over image chips, the gaps above the chips and the form keep
        // their height and the one above the action row drops to 0. With no form, each gap has its
        // full height.
        const int height = !m_form || (next && shows(next)) ? gap : 0;
        if (spacer->sizeHint().height() != height) {
            spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
            // changeSize() alone does not make the layout measure again.
            m_column->invalidate();
        }
    }
}

// These getters sit here because turning a QPointer into a plain pointer needs the complete class,
// which the header only declares. They give null when the present kind has no such part.
ChoiceRow* CopyDetails::actions() const
{
    return m_actions;
}

QuestionCard* CopyDetails::questionCard() const
{
    return m_questions;
}

TransformChips* CopyDetails::transforms() const
{
    return m_transforms;
}

AgentMapList* CopyDetails::agentMap() const
{
    return m_map;
}

Chip* CopyDetails::qaChip() const
{
    return m_qaChip;
}

int CopyDetails::heightForWidth(int width) const
{
    // Asked of the column, so hidden parts add nothing and the gaps count at the height
    // showParts() gave them.
    return m_column->totalHeightForWidth(width);
}

// A click inside the open block stays there: the tile stays open.
void CopyDetails::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void CopyDetails::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace quorlen

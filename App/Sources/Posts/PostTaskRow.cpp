/*
 * Runs the field that adds a task to a post. The field lives longer than the card around it:
 * render() takes it out, builds a new card from the current place, text, sections and refusal, and
 * puts it back, so typed words survive. Reading the post's sections ends in another render(),
 * which brings in the choice of place. submit() sends the text to the controller, whose answer
 * leads to a shown refusal, a closed row or an emptied field for the next task.
 */
#include "Posts/PostTaskRow.h"

#include "Model/OffThread.h"
#include "Mutations/NewTask.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Posts/PostsController.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"

#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QStringDecoder>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

// The field is created without a parent, because render() lends it to one card after another and
// the destructor deletes it.
PostTaskRow::PostTaskRow(Post post, PostsController& posts, QWidget* parent)
    : QWidget(parent), m_post(std::move(post)), m_posts(posts), m_field(new CardField)
{
    setObjectName(u"postTaskRow"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    GrowingField& field = m_field->field();
    field.setPlaceholderText(u"New task"_s);
    field.setLabel(u"New task in "_s + m_post.title);
    field.setMono(false);
    field.setSelectsAll(false);
    field.onSubmit = [this](bool again) { submit(again); };
    field.onCancel = [this] { close(); };
    field.onTextChanged = [this](const QString&) {
        // A refusal is part of the card, so the first edit after one needs a whole new card to
        // remove it. Other edits only switch the submit button, which is much less work per key.
        if (m_refusal) {
            m_refusal.reset();
            render();
        } else if (m_card) {
            m_card->setCanSubmit(NewTask::line(text(), true).has_value());
        }
    };
    field.setFocusRequest(m_focus);
    // Shows the card at once, with no choice of place while m_sections is empty; readSections()
    // adds it later.
    render();
    readSections();
}

PostTaskRow::~PostTaskRow()
{
    // The field goes with the row, not with a card it was taken back from.
    if (m_field) m_field->setParent(nullptr);
    delete m_field;
}

QString PostTaskRow::label(const Placement& placement)
{
    return placement.kind == Placement::Kind::section ? placement.name : u"Top of the post"_s;
}

QString PostTaskRow::note(const Placement& placement)
{
    if (placement.kind == Placement::Kind::section)
        return u"Goes at the end of "_s + placement.name + u'.';
    return u"Goes at the top of the post, after its front matter."_s;
}

QString PostTaskRow::text() const
{
    return m_field->field().text();
}

QString PostTaskRow::destination() const
{
    // A post "Trip" with the section "Packing" chosen reads "Trip › Packing".
    return m_post.title + u" \u203A "_s + label(m_placement);
}

void PostTaskRow::readSections()
{
    const std::optional<QUrl> at = m_posts.url(m_post.file);
    // With no location there is nothing to read. The reading counts as finished, and the card
    // already shown stays right because the sections remain empty.
    if (!at) {
        m_read = true;
        return;
    }
    const QString path = at->toLocalFile();
    // The reading function captures only a copy of the path and touches no member of the row; the
    // second one stores the result and draws it.
    OffThread::then(
        this,
        [path] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) return QStringList();
            QStringDecoder decoder(QStringDecoder::Utf8);
            const QString text = decoder.decode(file.readAll());
            // Text that is not valid UTF-8 gives an empty list, just like a file that cannot be
            // opened, and the card then offers no menu.
            if (decoder.hasError()) return QStringList();
            return NewTask::sections(text);
        },
        [this](QStringList sections) {
            m_sections = std::move(sections);
            m_read = true;
            render();
        });
}

void PostTaskRow::render()
{
    // The card's callbacks hold this guarded pointer, so one that runs after the row is gone does
    // nothing.
    QPointer<PostTaskRow> self(this);
    EditCard::Fields fields;
    fields.action = u"New task in"_s;
    fields.destination = destination();
    // Without sections the top of the post is the only place the menu could list, so no menu is
    // offered.
    if (!m_sections.isEmpty())
        fields.choose = [self](QWidget* at) {
            if (self) self->popMenu(at);
        };
    fields.chooseHelp = u"Choose where it goes"_s;
    fields.note = note(m_placement);
    fields.warns = false;
    fields.verb = u"Add Task"_s;
    fields.verbHelp = PlatformWording::hint(u"Add Task"_s, Qt::Key_Return) + u"; "_s +
                      PlatformWording::key(Qt::Key_Return, Qt::ControlModifier) +
                      u" adds another"_s;
    // The same test as in onTextChanged, so a new card and an edit agree on when the task can be
    // added.
    fields.canSubmit = NewTask::line(text(), true).has_value();
    if (m_refusal) fields.refusal = m_refusal->message;
    fields.cancel = [self] {
        if (self) self->close();
    };
    fields.submit = [self] {
        if (self) self->submit(false);
    };
    // Has to be read before the field is detached, because changing a widget's parent costs it the
    // keyboard focus.
    const bool hadFocus = m_field->field().hasFocus();
    // Still a child of the old card, the field would be deleted along with it.
    m_field->setParent(nullptr);
    fields.field = m_field;
    auto* card = new EditCard(std::move(fields), this);
    EditCard::replace(*this, m_card, card);
    // Changing a widget's parent also hides it.
    m_field->show();
    if (hadFocus) m_field->field().setFocus();
}

std::unique_ptr<QMenu> PostTaskRow::placementMenu()
{
    auto menu = std::make_unique<QMenu>();
    QPointer<PostTaskRow> self(this);
    std::vector<Placement> choices;
    for (const QString& name : m_sections) choices.push_back(Placement::section(name));
    choices.push_back(Placement::top());
    for (const Placement& choice : choices) {
        QAction* action = menu->addAction(label(choice));
        action->setCheckable(true);
        action->setChecked(choice == m_placement);
        // The choice is copied, since the list it comes from ends with this method while the menu
        // lives on.
        connect(action, &QAction::triggered, menu.get(), [self, choice] {
            if (self) self->choose(choice);
        });
    }
    return menu;
}

void PostTaskRow::popMenu(QWidget* at)
{
    if (!at) return;
    // Opens 4 pixels below the widget's lower left corner: for a height of 24, at y 28.
    PopupMenu::show(placementMenu(), at->mapToGlobal(QPoint(0, at->height() + 4)));
}

void PostTaskRow::choose(const Placement& placement)
{
    m_placement = placement;
    // The field is asked for the keyboard once it stands in the new card.
    render();
    raiseFocus();
}

void PostTaskRow::raiseFocus()
{
    // Each call passes a number not used before, so it counts as a new request.
    m_field->field().setFocusRequest(++m_focus);
}

void PostTaskRow::close()
{
    // Clears the controller's mark only while it names this post, so an add begun for another post
    // meanwhile is left alone.
    if (m_posts.addingTask() == m_post.file) m_posts.setAddingTask(std::nullopt);
}

void PostTaskRow::submit(bool again)
{
    // The add before this one is still being written: a second Return would write it twice.
    if (m_adding) return;
    m_adding = true;
    QPointer<PostTaskRow> self(this);
    // The text and place are those at the moment of submitting. Each answer, refusals included,
    // first clears m_adding, or the row would accept no further submit.
    OffThread::answered(m_posts.addTask(text(), m_post.file, m_placement), this,
                        [self, again](std::optional<RefusalText> refusal) {
                            if (!self) return;
                            self->m_adding = false;
                            if (refusal) {
                                // Stored before render(), which reads it. The field is not
                                // emptied, so the words can be corrected and sent again.
                                self->m_refusal = std::move(refusal);
                                self->render();
                                self->raiseFocus();
                                return;
                            }
                            if (!again) {
                                self->close();
                                return;
                            }
                            // Cleared before the field is emptied, so that an onTextChanged call
                            // would find no refusal and build no extra card. The chosen place is
                            // kept for the next task.
                            self->m_refusal.reset();
                            self->m_field->field().setText(QString());
                            self->render();
                            self->raiseFocus();
                        });
}

}  // namespace quorlen

/*
 * Lets the user edit an error line and add it as a task to a file the posts controller offers. The
 * text field lasts as long as this widget, while the EditCard around it is made anew by render()
 * when the offered files, the pick or the refusal change. The offer is read from the controller's
 * errorTask() each time, so it may arrive after the card is up. add() sends the text and waits for
 * the answer; success goes through cancel(), which clears the error task, and a refusal is
 * rendered into the card.
 */
#include "Preview/HugoErrorTaskCard.h"

#include "Mutations/NewTask.h"
#include "Panel/PopupMenu.h"
#include "Posts/PostsController.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Tasks/WhenAnswered.h"

#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

HugoErrorTaskCard::HugoErrorTaskCard(const HugoSite& site, const QString& line,
                                     PostsController& posts, QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_field(new CardField)
{
    setObjectName(u"errorTaskCard"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(0);
    GrowingField& field = m_field->field();
    field.setObjectName(u"errorTaskField"_s);
    field.setPlaceholderText(u"Task"_s);
    field.setLabel(u"New task from the error"_s);
    field.setMono(false);
    field.setSelectsAll(false);
    field.setText(line);
    field.onSubmit = [this](bool) { add(); };
    field.onCancel = [this] { cancel(); };
    field.onTextChanged = [this](const QString&) {
        // Typing only switches the button, so the card isn't rebuilt under the cursor. Until the
        // first render() there is no card.
        if (m_card) m_card->setCanSubmit(canAdd());
    };
    field.setFocusRequest(0);
    // Only a different list of files causes a redraw; the controller's other changes leave the
    // card as it is.
    connect(&m_posts, &PostsController::changed, this, [this] {
        // The offered files arrive, or change with the disk: draw the head again.
        if (m_card && files() != m_shownFiles) render();
    });
    render();
}

HugoErrorTaskCard::~HugoErrorTaskCard()
{
    // The field moves from card to card, so this class destroys it. Taking it out of its parent
    // first means the card no longer counts it among its children.
    if (m_field) m_field->setParent(nullptr);
    delete m_field;
}

std::vector<RootPath> HugoErrorTaskCard::files() const
{
    const auto& task = m_posts.errorTask();
    // The controller holds one error task, and one for another site offers this card nothing.
    if (!task || task->site != m_site.ref) return {};
    return task->files;
}

// The task's makes flag stands for a file that the add will create. With no error task the answer
// is false.
bool HugoErrorTaskCard::exists() const
{
    const auto& task = m_posts.errorTask();
    return task && !task->makes;
}

std::optional<RootPath> HugoErrorTaskCard::target() const
{
    if (m_file) return m_file;
    const auto offered = files();
    if (offered.empty()) return std::nullopt;
    return offered.front();
}

void HugoErrorTaskCard::pick(const RootPath& file)
{
    m_file = file;
    render();
}

QString HugoErrorTaskCard::note(const QString& fileName, bool exists)
{
    return exists ? u"Goes at the top of "_s + fileName + u'.'
                  : u"Makes "_s + fileName + u", with this task."_s;
}

QString HugoErrorTaskCard::note() const
{
    const auto file = target();
    return file ? note(file->path.section(u'/', -1), exists()) : QString();
}

bool HugoErrorTaskCard::canAdd() const
{
    // Needs no add under way, a file to write to, and text that NewTask::line() accepts. add()
    // asks again, because a submit from the field doesn't pass through the button.
    return !m_adding && target() && NewTask::line(m_field->field().text(), true).has_value();
}

void HugoErrorTaskCard::render()
{
    // Remembered as the list the card was drawn with: the menu offers it, and the controller's
    // changed signal is checked against it.
    m_shownFiles = files();
    const auto file = target();
    const QString name = file ? file->path.section(u'/', -1) : QString();
    QPointer<HugoErrorTaskCard> self(this);
    EditCard::Fields fields;
    fields.action = u"New task in"_s;
    fields.destination = PostsController::projectName(m_site) + u" › "_s + name;
    // With a single file, or none yet, there is nothing to choose, and the card gets no menu.
    if (m_shownFiles.size() >= 2)
        fields.choose = [self](QWidget* at) {
            if (!self) return;
            auto menu = std::make_unique<QMenu>();
            // Read when the menu opens, so the tick is on the present target; without a target no
            // item is ticked.
            const auto current = self->target();
            for (const RootPath& offered : self->m_shownFiles) {
                QAction* item = menu->addAction(offered.path.section(u'/', -1), [self, offered] {
                    if (self) self->pick(offered);
                });
                item->setCheckable(true);
                item->setChecked(current == offered);
            }
            PopupMenu::show(std::move(menu), at->mapToGlobal(QPoint(0, at->height() + 4)));
        };
    fields.chooseHelp = u"Choose the file to add it to"_s;
    fields.note = note();
    fields.verb = u"Add Task"_s;
    fields.canSubmit = canAdd();
    fields.refusal = m_refusal;
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->add();
    };
    // Asked before the field leaves its old card, since taking it out hides it and loses the
    // focus.
    const bool hadFocus = m_field->field().hasFocus();
    // Taken out before the old card is replaced; a field left inside would be destroyed along with
    // that card.
    m_field->setParent(nullptr);
    fields.field = m_field;
    auto* card = new EditCard(std::move(fields), this);
    EditCard::replace(*this, m_card, card);
    // Changing a widget's parent hides it, so the field has to be shown again in its new card.
    m_field->show();
    if (hadFocus) m_field->field().setFocus();
}

void HugoErrorTaskCard::add()
{
    // One add at a time: a second Return while the first waits for its write writes nothing.
    if (!canAdd()) return;
    const RootPath file = *target();
    // Set before the write is sent, so canAdd() is false until the answer comes, even if the card
    // is rendered meanwhile.
    m_adding = true;
    m_card->setCanSubmit(false);
    QPointer<HugoErrorTaskCard> self(this);
    whenAnswered(m_posts.addErrorTask(m_field->field().text(), file), this,
                 [self](std::optional<RefusalText> refusal) {
                     if (!self) return;
                     // Cleared before render(), so that a refused add leaves the button usable for
                     // another try.
                     self->m_adding = false;
                     if (!refusal) {
                         self->cancel();
                         return;
                     }
                     self->m_refusal = refusal->message;
                     self->render();
                 });
}

void HugoErrorTaskCard::cancel()
{
    // Clears only the controller's error task; the card doesn't close itself here.
    m_posts.setErrorTask(std::nullopt);
}

}  // namespace quorlen

/*
 * Keeps one title field alive inside a card that is built anew when its Shape changes, so the text
 * outlasts the card. Typing, menu choices, a new site and the controller's changes go through
 * refresh, which updates the note and button in place or calls render, and then through
 * lookAtPath, which asks the disk off the interface thread and refreshes again if the answer
 * differs. create holds the form in m_working until the controller answers.
 */
#include "Posts/NewPostRow.h"

#include "Model/Disk.h"
#include "Model/OffThread.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Posts/NewPostNote.h"
#include "Posts/NewPostPath.h"
#include "Posts/PostsController.h"
#include "Posts/ProblemLine.h"
#include "Preview/HugoErrorLine.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Tasks/WhenAnswered.h"

#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

NewPostRow::NewPostRow(const HugoSite& site, PostsController& posts, PanelState& state,
                       QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_state(state), m_field(new CardField)
{
    setObjectName(u"newPostRow"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    GrowingField& field = m_field->field();
    field.setObjectName(u"newPostTitle"_s);
    field.setPlaceholderText(u"Title"_s);
    field.setLabel(u"New post title in "_s + m_site.name);
    field.setMono(false);
    field.setSelectsAll(false);
    // These hold the row directly, which works because the row's destructor deletes the field.
    field.onSubmit = [this](bool) { create(); };
    field.onCancel = [this] { cancel(); };
    field.onTextChanged = [this](const QString&) { textChanged(); };
    field.setFocusRequest(m_focus);
    // The posts' writes answer through the controller; a new layout choice shows at once.
    connect(&m_posts, &PostsController::changed, this, [this] {
        refresh();
        lookAtPath();
    });
    render();
    lookAtPath();
}

NewPostRow::~NewPostRow()
{
    // The field outlives no card: take it back so it goes with the row, not twice.
    if (m_field) m_field->setParent(nullptr);
    delete m_field;
}

void NewPostRow::setSite(const HugoSite& site)
{
    // The title, the section's index and the folder choice stay; only the site they are read
    // against changes.
    m_site = site;
    refresh();
    lookAtPath();
}

QString NewPostRow::title() const
{
    return m_field->field().text();
}

std::vector<HugoNewPost::Section> NewPostRow::sections() const
{
    return PostsController::sections(m_site);
}

HugoNewPost::Section NewPostRow::section() const
{
    const std::vector<HugoNewPost::Section> all = sections();
    // The index is held inside the list as it is now: 4 in a list of two gives the last, 1, and a
    // negative one gives 0. With an empty list size() - 1 would wrap, so sections must return at
    // least one.
    return all[std::min(size_t(std::max(m_section, 0)), all.size() - 1)];
}

bool NewPostRow::bundle() const
{
    // A choice from the menu outranks the stored layout until another section is chosen.
    if (m_bundle) return *m_bundle;
    return NewPostPath::bundles(m_posts.layout(m_site), section());
}

QString NewPostRow::shownPath() const
{
    return NewPostPath::sitePath(m_site,
                                 NewPostPath::contentPath(title(), section().path, bundle()));
}

bool NewPostRow::alreadyThere() const
{
    // Comparing paths, where a plain flag would do for one title only, makes an old answer stop
    // counting as soon as the title, section or form changes.
    return !HugoNewPost::slug(title()).isEmpty() && m_taken == shownPath();
}

void NewPostRow::lookAtPath()
{
    // "untitled" is only shown, never made: nothing to look at.
    if (HugoNewPost::slug(title()).isEmpty()) return;
    const QString asked = shownPath();
    // Worked out before the job starts, so the job holds just a string and touches neither the row
    // nor the controller.
    const QString path = m_posts.onDisk(asked, m_site);
    QPointer<NewPostRow> self(this);
    OffThread::then(
        this, [path] { return Disk::exists(path); },
        [self, asked](bool there) {
            // Typing or a choice went on meanwhile: the answer is about a path no longer shown.
            if (!self || self->shownPath() != asked) return;
            const std::optional<QString> taken = there ? std::optional(asked) : std::nullopt;
            // The controller's signal leads here too; an answer that changes nothing ends without
            // a redraw.
            if (self->m_taken == taken) return;
            self->m_taken = taken;
            self->refresh();
        });
}

bool NewPostRow::canCreate() const
{
    return !m_working && !HugoNewPost::slug(title()).isEmpty() && !alreadyThere();
}

QString NewPostRow::destination() const
{
    const QString path = section().path;
    return m_site.name + u" \u203A "_s +
           (path.isEmpty() ? NewPostPath::contentFolder(m_site.contentDir) : path);
}

QString NewPostRow::note() const
{
    const QString path = shownPath();
    // Asked before m_working because both can hold: the file may be found on disk before the
    // controller has answered.
    if (alreadyThere()) return path + u" is already there."_s;
    if (m_working) return u"Creating "_s + path + u"\u2026"_s;
    return u"Makes "_s + path + u" as a draft, with hugo new."_s;
}

void NewPostRow::textChanged()
{
    // Cleared before refresh, which compares the problem with the one last drawn and so takes the
    // failure off the card.
    m_problem.reset();
    refresh();
    lookAtPath();
}

void NewPostRow::refresh()
{
    // The path and canCreate are not part of the shape. They change during typing, and are set in
    // place below without building the card again.
    const Shape shape{alreadyThere(), m_working, m_problem, destination()};
    if (!m_card || shape != m_shape) {
        render();
        return;
    }
    NewPostNote::set(*m_card->noteLabel(), note(), shownPath());
    m_card->setCanSubmit(canCreate());
}

void NewPostRow::render()
{
    const bool warns = alreadyThere();
    // Noted together with the build, so the next refresh compares with what this card shows.
    m_shape = Shape{warns, m_working, m_problem, destination()};
    QPointer<NewPostRow> self(this);
    EditCard::Fields fields;
    fields.action = u"New post in"_s;
    fields.destination = destination();
    fields.choose = [self](QWidget* at) {
        if (self) self->popMenu(at);
    };
    fields.chooseHelp = u"Choose the section, and Folder or Single file"_s;
    fields.note = note();
    fields.warns = warns;
    fields.verb = u"Create Post"_s;
    fields.canSubmit = canCreate();
    fields.cancel = [self] {
        if (self) self->cancel();
    };
    fields.submit = [self] {
        if (self) self->create();
    };
    // Asked before the field leaves its parent, since setParent hides a widget and a hidden one
    // loses the focus.
    const bool hadFocus = m_field->field().hasFocus();
    // A Qt parent deletes its children, so a field left in the old card would go with it.
    m_field->setParent(nullptr);
    m_field->setWarns(warns);
    fields.field = m_field;
    // The old line belonged to the old card; the pointer stays null unless a new line is made
    // below.
    m_problemLine = nullptr;
    if (m_problem) {
        // A failed or unrun hugo shows its report's line with the whole report behind
        // "Details"; a plain failure its own line.
        if (m_problem->report) {
            auto* line = new HugoErrorLine(*m_problem->report, m_site, m_posts, &m_state);
            m_problemLine = line->lineLabel();
            fields.extra = line;
        } else {
            m_problemLine = new ProblemLine(m_problem->line, Palette::Name::terracotta);
            fields.extra = m_problemLine;
        }
    }
    auto* card = new EditCard(std::move(fields), this);
    NewPostNote::set(*card->noteLabel(), note(), shownPath());
    EditCard::replace(*this, m_card, card);
    // setParent left the field hidden, and it must be visible again before it can take the focus.
    m_field->show();
    if (hadFocus) m_field->field().setFocus();
}

std::unique_ptr<QMenu> NewPostRow::sectionMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(u"sectionMenu"_s);
    QPointer<NewPostRow> self(this);
    const std::vector<HugoNewPost::Section> all = sections();
    const HugoNewPost::Section current = section();
    for (size_t at = 0; at < all.size(); ++at) {
        const QString name =
            all[at].path.isEmpty() ? NewPostPath::contentFolder(m_site.contentDir) : all[at].path;
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(all[at] == current);
        // The action keeps the index and not the section. If the site changes while the menu is
        // open, section() fits the index to the list it finds then.
        connect(action, &QAction::triggered, menu.get(), [self, index = int(at)] {
            if (self) self->chooseSection(index);
        });
    }
    menu->addSeparator();
    // The checked entry is what would be made now, from the stored layout if nothing was chosen in
    // this form.
    const bool folder = bundle();
    for (const auto& [name, value] : {std::pair{u"Folder"_s, true}, {u"Single file"_s, false}}) {
        QAction* action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(folder == value);
        connect(action, &QAction::triggered, menu.get(), [self, value] {
            if (self) self->chooseBundle(value);
        });
    }
    return menu;
}

void NewPostRow::chooseSection(int index)
{
    m_section = index;
    // The layout decides again for the new section.
    m_bundle.reset();
    chosen();
}

void NewPostRow::chooseBundle(bool bundle)
{
    m_bundle = bundle;
    chosen();
}

void NewPostRow::chosen()
{
    m_problem.reset();
    // The count goes up with each choice, so the field is not given the same request twice.
    m_field->field().setFocusRequest(++m_focus);
    refresh();
    lookAtPath();
}

void NewPostRow::popMenu(QWidget* at)
{
    if (!at) return;
    PopupMenu::show(sectionMenu(), at->mapToGlobal(QPoint(0, at->height() + Metrics::scaled(4))));
}

void NewPostRow::create()
{
    // Return comes here straight from the field whatever the button shows, so the check is
    // repeated: no second post while one is being made, none without a slug.
    if (!canCreate()) return;
    const HugoNewPost::Section chosenSection = section();
    const bool folder = bundle();
    // Set before the controller is asked, so that even an answer given at once finds the flag set
    // and can clear it.
    m_working = true;
    m_problem.reset();
    refresh();
    QPointer<NewPostRow> self(this);
    whenAnswered(m_posts.createPost(title().trimmed(), chosenSection.path, folder, m_site), this,
                 [self](std::optional<HugoError> problem) {
                     if (!self) return;
                     // An empty problem means success and clears the line under the card. Looking
                     // again afterwards may find the path taken by the post just made.
                     self->m_problem = std::move(problem);
                     self->m_working = false;
                     self->refresh();
                     self->lookAtPath();
                 });
}

void NewPostRow::cancel()
{
    // The row doesn't close itself; it only tells the controller that nothing is being composed.
    m_posts.setComposing(std::nullopt);
}

}  // namespace quorlen

/*
 * Keeps a title field, a note about the resulting path and a submit button in step. Typing clears
 * the last problem, refreshes the card and asks a worker whether the path exists; the answer lands
 * in m_taken and refreshes again. refresh updates the card in place while its shape is the same
 * and calls render for a new card when the warning or the problem changes. The one field widget is
 * carried from card to card, so its text survives.
 */
#include "Posts/BlogPostRow.h"

#include "Model/Disk.h"
#include "Model/OffThread.h"
#include "Posts/NewPostNote.h"
#include "Posts/PostsController.h"
#include "Posts/ProblemLine.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Tasks/WhenAnswered.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

BlogPostRow::BlogPostRow(const HugoSite& site, PostsController& posts, QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_field(new CardField)
{
    setObjectName(u"blogPostRow"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    GrowingField& field = m_field->field();
    field.setObjectName(u"newPostTitle"_s);
    field.setPlaceholderText(u"Title"_s);
    field.setLabel(u"New post title in "_s + m_site.name);
    field.setMono(false);
    field.setSelectsAll(false);
    field.onSubmit = [this](bool) { create(); };
    field.onCancel = [this] { cancel(); };
    field.onTextChanged = [this](const QString&) { textChanged(); };
    field.setFocusRequest(0);
    render();
    lookAtPath();
}

BlogPostRow::~BlogPostRow()
{
    // Deleted here and not left to the base class, so the field, whose callbacks hold a bare this,
    // goes while the row's members still exist.
    if (m_field) m_field->setParent(nullptr);
    delete m_field;
}

void BlogPostRow::setSite(const HugoSite& site)
{
    // The same title can give another path in the changed site, so the path is looked up again
    // after the redraw.
    m_site = site;
    refresh();
    lookAtPath();
}

QString BlogPostRow::trimmedTitle() const
{
    return m_field->field().text().trimmed();
}

RootPath BlogPostRow::file() const
{
    const QString title = trimmedTitle();
    return m_posts.blogPostFile(title.isEmpty() ? u"untitled"_s : title, m_site);
}

QString BlogPostRow::shownPath() const
{
    const QString path = file().path;
    const QString& base = m_site.buildRoot ? m_site.buildRoot->path : m_site.ref.path;
    // The slash keeps the match to whole folder names: with base "blog", "blog/a.md" becomes
    // "a.md" while "blogs/a.md" stays whole.
    if (base.isEmpty() || !path.startsWith(base + u'/')) return path;
    return path.mid(base.size() + 1);
}

bool BlogPostRow::alreadyThere() const
{
    // Comparing with the current path makes an old answer harmless: once the title changes the
    // path, m_taken no longer matches and needs no reset.
    return !trimmedTitle().isEmpty() && m_taken == file();
}

void BlogPostRow::lookAtPath()
{
    // "untitled" is only shown, never made: nothing to look at.
    if (trimmedTitle().isEmpty()) return;
    const RootPath asked = file();
    const auto url = m_posts.url(asked);
    if (!url) return;
    const QString path = url->toLocalFile();
    QPointer<BlogPostRow> self(this);
    OffThread::then(
        this, [path] { return Disk::exists(path); },
        [self, asked](bool there) {
            // Typing went on meanwhile: the answer is about a path no longer shown.
            if (!self || self->file() != asked) return;
            const std::optional<RootPath> taken =
                there ? std::optional<RootPath>(asked) : std::nullopt;
            if (self->m_taken == taken) return;
            self->m_taken = taken;
            self->refresh();
        });
}

bool BlogPostRow::canCreate() const
{
    // m_working blocks a second submit, by key or button, while the first is unanswered.
    return !m_working && !trimmedTitle().isEmpty() && !alreadyThere();
}

QString BlogPostRow::note() const
{
    const QString path = shownPath();
    if (alreadyThere()) return path + u" is already there."_s;
    if (m_working) return u"Creating "_s + path + u"\u2026"_s;
    return u"Makes "_s + path +
           (m_site.usesDraft ? u" as a draft."_s : u". It goes live on the next build."_s);
}

void BlogPostRow::textChanged()
{
    m_problem.reset();
    refresh();
    lookAtPath();
}

void BlogPostRow::refresh()
{
    // Shape holds just what needs another card; the note's text and the submit state are left out
    // and set below.
    if (!m_card || Shape{alreadyThere(), m_problem} != m_shape) {
        render();
        return;
    }
    NewPostNote::set(*m_card->noteLabel(), note(), shownPath());
    m_card->setCanSubmit(canCreate());
}

void BlogPostRow::render()
{
    const bool warns = alreadyThere();
    m_shape = Shape{warns, m_problem};
    QPointer<BlogPostRow> self(this);
    EditCard::Fields fields;
    fields.action = u"New post in"_s;
    fields.destination = m_site.name;
    fields.chooseHelp = u"Choose where it goes"_s;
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
    // Read before the field is taken out of its card, because reparenting hides a widget and takes
    // its focus away.
    const bool hadFocus = m_field->field().hasFocus();
    // A parent deletes its children, so the field leaves the old card before that card is
    // replaced.
    m_field->setParent(nullptr);
    m_field->setWarns(warns);
    fields.field = m_field;
    m_problemLine = nullptr;
    if (m_problem) {
        m_problemLine = new ProblemLine(*m_problem, Palette::Name::terracotta);
        fields.extra = m_problemLine;
    }
    auto* card = new EditCard(std::move(fields), this);
    NewPostNote::set(*card->noteLabel(), note(), shownPath());
    EditCard::replace(*this, m_card, card);
    // Reparenting left the field hidden, and a hidden widget can't take the focus given back next.
    m_field->show();
    if (hadFocus) m_field->field().setFocus();
}

void BlogPostRow::create()
{
    if (!canCreate()) return;
    // The last failure stays until the answer comes.
    m_working = true;
    refresh();
    QPointer<BlogPostRow> self(this);
    whenAnswered(m_posts.createBlogPost(trimmedTitle(), m_site), this,
                 [self](std::optional<HugoError> problem) {
                     if (!self) return;
                     // Set before refresh, which compares it with the drawn shape. If a retry
                     // fails with the same line, the card stays and just becomes submittable
                     // again.
                     self->m_problem =
                         problem ? std::optional<QString>(problem->line) : std::nullopt;
                     self->m_working = false;
                     self->refresh();
                 });
}

void BlogPostRow::cancel()
{
    m_posts.setComposing(std::nullopt);
}

}  // namespace quorlen

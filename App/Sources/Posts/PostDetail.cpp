/*
 * Shows one post as a column of summary, tasks, refusal and choices. Signals from the controller,
 * the library, the search and the tasks end in follow, which takes the newest copy of the post,
 * starts a load if the file or the built changes moved, and runs the refresh steps. Tasks, refusal
 * and choices each keep a text shape of what they last drew and leave their widgets alone while it
 * is the same. The answer to load comes later and updates the summary, tasks and choices itself.
 */
#include "Posts/PostDetail.h"

#include "Cards/ChoiceRow.h"
#include "Model/OffThread.h"
#include "Model/SearchQuery.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostRefusal.h"
#include "Posts/PostSummaryCard.h"
#include "Posts/PostTaskLine.h"
#include "Posts/PostTaskRow.h"
#include "Posts/PostsController.h"
#include "Posts/PublishWarning.h"
#include "Rows/GroupCard.h"
#include "Rows/ItemSection.h"
#include "TaskList/TaskList.h"
#include "TaskRows/AddTaskButton.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"

#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kSpacing = 12;
constexpr int kLeadInset = 12;
constexpr int kLeadBelow = 6;

QLabel* label(const QString& text, Palette::Name colour, QWidget* parent,
              QFont::Weight weight = QFont::Normal)
{
    auto* made = new QLabel(text, parent);
    // QLabel would otherwise guess the format from the text and could read it as markup.
    made->setTextFormat(Qt::PlainText);
    made->setFont(Typeface::sized(13, weight));
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(parent->palette(), false)));
    made->setPalette(colours);
    return made;
}

// The tasks card's frame, drawn as the lists' group cards are.
class TasksFrame final : public QWidget {
public:
    explicit TasksFrame(QWidget* parent) : QWidget(parent) { setObjectName(u"postTasksCard"_s); }

protected:
    void paintEvent(QPaintEvent*) override { GroupCard::paintCard(*this); }
};

// Clears a layout for a new set of widgets. They are hidden now and deleted on a later turn of the
// event loop, because a click in one of them may have led here. takeAt hands over the layout item,
// which must be deleted separately from its widget.
void empty(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace

std::vector<PostDetail::Section> PostDetail::sections(const std::vector<IndexedItem>& tasks)
{
    std::vector<Section> made;
    for (const IndexedItem& task : tasks) {
        // The search covers all the groups and not just the last, so a heading met twice stays one
        // group: tasks under A, B, A give A with two and B with one. Tasks above the first heading
        // share the empty title.
        const auto group = std::ranges::find_if(
            made, [&](const Section& section) { return section.title == task.item.section; });
        if (group != made.end())
            group->tasks.push_back(task);
        else
            made.push_back(Section{task.item.section, {task}});
    }
    return made;
}

std::optional<PostDetail::Link> PostDetail::link(const std::optional<QString>& title,
                                                 const std::optional<HugoContent::Outline>& outline,
                                                 const QString& path)
{
    // The part after the last "/", or the whole path when it has none.
    const QString name = path.section(u'/', -1);
    // Tasks with no heading point at the file's first line, which needs no outline.
    if (!title) return Link{name + u":1"_s, 1};
    if (!outline) return std::nullopt;
    const std::optional<qsizetype> at = outline->line(*title);
    if (!at) return std::nullopt;
    // The outline's line is raised by one for the reader: a heading it puts at 4 in "post.md"
    // gives "post.md:5".
    return Link{name + u':' + QString::number(*at + 1), *at + 1};
}

PostDetail::PostDetail(Post post, HugoSite site, Sources sources, QWidget* parent)
    : QWidget(parent), m_post(std::move(post)), m_site(std::move(site)), m_sources(sources)
{
    setObjectName(u"postDetail"_s);
    PostsController& posts = m_sources.posts;
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(Metrics::scaled(kSpacing));
    std::function<QDateTime()> now = m_sources.now;
    // With no clock given, the controller's is used, and the system's should the controller be
    // gone when the time is asked for.
    if (!now)
        now = [controller = QPointer<PostsController>(&posts)] {
            return controller ? controller->now() : QDateTime::currentDateTime();
        };
    m_sources.now = now;
    // Starts with just the post and its site; the outline, the fields and the live address come
    // with the first load.
    m_summary = new PostSummaryCard(
        PostSummaryCard::Shown{m_post, m_site, {}, {}, false, {}, &m_sources.state}, posts,
        posts.dates(), now, this);
    m_column->addWidget(m_summary);

    m_tasksCard = new TasksFrame(this);
    auto* card = new QVBoxLayout(m_tasksCard);
    card->setContentsMargins(0, 0, 0, 0);
    card->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(Metrics::groupHeadMargins());
    head->setSpacing(Metrics::itemGap());
    QLabel* title = label(u"Tasks"_s, Palette::Name::text, m_tasksCard, QFont::DemiBold);
    title->setObjectName(u"postTasksTitle"_s);
    head->addWidget(title, 0, Qt::AlignVCenter);
    m_count = label({}, Palette::Name::faint, m_tasksCard);
    m_count->setObjectName(u"postTasksCount"_s);
    // Qt 6.4 cannot ask for tabular figures; the system fonts here draw digits of equal width.
    head->addWidget(m_count, 0, Qt::AlignVCenter);
    head->addStretch(1);
    card->addLayout(head);
    m_lead = new QWidget(m_tasksCard);
    m_lead->setObjectName(u"postTaskLead"_s);
    auto* lead = new QVBoxLayout(m_lead);
    lead->setContentsMargins(Metrics::scaled(kLeadInset), 0, Metrics::scaled(kLeadInset),
                             Metrics::scaled(kLeadBelow));
    // Hidden while it holds no row, so its bottom margin takes no room in the card.
    m_lead->hide();
    card->addWidget(m_lead);
    m_body = new QWidget(m_tasksCard);
    m_body->setObjectName(u"postTasksBody"_s);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(Metrics::rowInset(), Metrics::scaled(2), Metrics::rowInset(),
                             Metrics::scaled(10));
    body->setSpacing(Metrics::scaled(kSpacing));
    card->addWidget(m_body);
    m_column->addWidget(m_tasksCard);

    m_refusalBox = new QWidget(this);
    (new QVBoxLayout(m_refusalBox))->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(m_refusalBox);
    m_choicesBox = new QWidget(this);
    (new QVBoxLayout(m_choicesBox))
        ->setContentsMargins(Metrics::scaled(kSpacing), 0, Metrics::scaled(kSpacing), 0);
    m_column->addWidget(m_choicesBox);

    // follow takes nothing from a signal and reads the state afresh, so it makes no difference
    // which one came or how many came together.
    connect(&posts, &PostsController::changed, this, &PostDetail::follow);
    connect(&posts.library(), &PostsLibrary::builtChangesChanged, this, &PostDetail::follow);
    connect(&m_sources.state, &PanelState::queryChanged, this, &PostDetail::follow);
    if (m_sources.tasks) {
        const TasksState& state = m_sources.tasks->state();
        connect(&state, &TasksState::rowStateChanged, this, &PostDetail::follow);
        connect(&state.writer(), &TasksWriter::changed, this, &PostDetail::follow);
        connect(&state.completion(), &TasksCompletion::rowsChanged, this, &PostDetail::follow);
    }
    // Comes last, as it fills the boxes made above and starts the first load.
    follow();
}

PostDetail::~PostDetail() = default;

void PostDetail::follow()
{
    // The post as the latest snapshot has it, while the controller still shows it here.
    if (const auto open = m_sources.posts.detailPost(); open && open->post.file == m_post.file) {
        m_post = open->post;
        m_site = open->site;
    }
    // Only a change of these two reads the post again. A new search, for one, redraws from what is
    // already loaded.
    const DetailKey key{m_post.modified, m_sources.posts.builtChanges(m_site)};
    if (key != m_key) {
        m_key = key;
        load();
    }
    // A copy with just the post and site replaced, so what the last load brought stays in view
    // while a new one runs.
    PostSummaryCard::Shown shown = m_summary->shown();
    shown.post = m_post;
    shown.site = m_site;
    m_summary->setShown(std::move(shown));
    refreshRow();
    refreshTasks();
    refreshRefusal();
    refreshChoices();
}

void PostDetail::load()
{
    // After two calls m_loads is 2, so the answer carrying 1 is dropped, whether it comes before
    // or after the other.
    const int generation = ++m_loads;
    QPointer<PostDetail> self(this);
    OffThread::answered(m_sources.posts.loadDetail(m_post, m_site), this,
                        [self, generation](PostsController::DetailLoad loaded) {
                            // An older load's answer never replaces a newer one's.
                            if (!self || generation != self->m_loads) return;
                            self->m_loaded = true;
                            self->m_outline = loaded.outline;
                            self->m_live = loaded.live;
                            self->m_liveDraft = loaded.liveDraft;
                            PostSummaryCard::Shown shown = self->m_summary->shown();
                            shown.outline = loaded.outline;
                            shown.live = loaded.live;
                            shown.liveDraft = loaded.liveDraft;
                            // The copy still holds the fields of the load before, which would
                            // otherwise be listed ahead of the new ones.
                            shown.fields.clear();
                            for (const PostFields::Field& field : loaded.fields)
                                shown.fields.push_back(PostSummaryCard::field(field));
                            self->m_summary->setShown(std::move(shown));
                            // The outline gives the task headings their links and the live address
                            // gives the choices their last button, so both are drawn again.
                            self->refreshTasks();
                            self->refreshChoices();
                        });
}

std::vector<IndexedItem> PostDetail::shownTasks() const
{
    std::vector<IndexedItem> tasks = m_sources.posts.tasks(m_post);
    const SearchQuery query(m_sources.state.query());
    if (query.isEmpty()) return tasks;
    // The query is given the heading along with the text, so a task is not judged by its own words
    // alone.
    std::erase_if(tasks, [&](const IndexedItem& task) {
        return !query.matches(
            QStringList{task.item.displayText(), task.item.section.value_or(QString())});
    });
    return tasks;
}

void PostDetail::openAt(qsizetype line)
{
    // Without the tasks handle the file is opened on its own and the line is dropped.
    if (m_sources.tasks)
        m_sources.tasks->intents().open(m_post.file, line);
    else
        m_sources.posts.openFile(m_post.file);
}

void PostDetail::refreshRow()
{
    PostsController& posts = m_sources.posts;
    const bool open = posts.addingTask() == m_post.file;
    // A button is made for one state, open or closed, and replaced when that flips; otherwise it
    // stays and keeps the focus.
    if (!m_add || m_add->isOpen() != open) {
        QPointer<PostsController> controller(&posts);
        const RootPath file = m_post.file;
        auto* button = new AddTaskButton(
            m_post.title, open, std::nullopt,
            [controller, file] {
                if (!controller) return;
                // Asked at the click and not taken from the state at building. If another post is
                // being added to, the click moves the adding here.
                controller->setAddingTask(controller->addingTask() == file
                                              ? std::nullopt
                                              : std::optional<RootPath>(file));
            },
            m_tasksCard);
        button->setObjectName(u"postAddTask"_s);
        // Relies on the constructor having put the head first in the card's layout; anything added
        // before it would break the cast.
        auto* head = static_cast<QBoxLayout*>(m_tasksCard->layout()->itemAt(0)->layout());
        if (m_add) {
            // Read before the old button is hidden, which takes its focus away.
            const bool focused = m_add->hasFocus();
            // replaceWidget returns the old layout item for the caller to delete. The old button
            // is not deleted with it and goes separately.
            delete head->replaceWidget(m_add, button);
            m_add->hide();
            m_add->deleteLater();
            if (focused) button->setFocus();
        } else {
            head->addWidget(button, 0, Qt::AlignVCenter);
        }
        m_add = button;
    }
    // A row that is already open is left as it is, so text typed in it outlasts later calls.
    if (open && !m_row) {
        m_row = new PostTaskRow(m_post, posts, m_lead);
        m_lead->layout()->addWidget(m_row);
        m_lead->show();
    } else if (!open && m_row) {
        // The row may be closing from inside its own key handling: it goes on the next turn.
        m_row->hide();
        m_row->deleteLater();
        m_row = nullptr;
        m_lead->hide();
    }
}

void PostDetail::refreshTasks()
{
    PostsController& posts = m_sources.posts;
    const std::vector<IndexedItem> tasks = shownTasks();
    const bool searching = !SearchQuery(m_sources.state.query()).isEmpty();
    // Taken from the controller and not from the filtered list, so a search doesn't lower it. It
    // is set ahead of the early return because the shape doesn't hold it.
    m_count->setText(QString::number(posts.openTasks(m_post)) + u" open"_s);

    // The card is made again only when what it shows changed, so a focused line keeps the keyboard.
    QStringList shape{m_sources.state.query(), m_outline ? u"outline"_s : QString()};
    // The links are made from these lines, so a heading that moves from 4 to 5 must change the
    // shape even if its text is the same.
    if (m_outline)
        for (const HugoContent::Outline::Heading& heading : m_outline->headings)
            shape << heading.text + u'@' + QString::number(heading.line);
    // Marking the refused task in the shape builds the lines again when a refusal comes, goes or
    // moves to another task.
    std::optional<TaskListKey> refused;
    if (m_sources.tasks)
        if (const auto& refusal = m_sources.tasks->state().writer().refusal())
            refused = refusal->key;
    for (const IndexedItem& task : tasks) {
        // The shape follows the task as the completion draws it, so a tick shown ahead of the
        // stored text counts as a change.
        const IndexedItem drawn =
            m_sources.tasks ? m_sources.tasks->state().completion().drawn(task) : task;
        // The control character stands for no heading, which keeps such a task apart from one
        // under a heading with empty text.
        shape << drawn.item.section.value_or(u"\u0001"_s) + u'|' +
                     QString::number(drawn.item.line) + u'|' + drawn.item.text + u'|' +
                     (drawn.item.isDone() ? u"done"_s : u"open"_s) +
                     (refused && TaskList::key(task) == *refused ? u"|refused"_s : QString());
    }
    // A matching shape is not enough: the card must also hold its empty line or at least one
    // section, as it does after each build.
    if (shape == m_tasksShape && (m_empty || !m_sections.empty())) return;
    m_tasksShape = shape;

    empty(m_body->layout());
    // These point at widgets now waiting to be deleted, so they are dropped before anything can
    // use them.
    m_empty = nullptr;
    m_sections.clear();
    if (tasks.empty()) {
        m_empty = label(searching ? u"No matching tasks."_s : u"No tasks in this post."_s,
                        Palette::Name::faint, m_body);
        m_empty->setObjectName(u"postTasksEmpty"_s);
        m_body->layout()->addWidget(m_empty);
    }
    const SearchQuery query(m_sources.state.query());
    for (const Section& section : sections(tasks)) {
        SectionHeading::Fields heading;
        heading.title = section.title.value_or(u"Top of the post"_s);
        // Until the outline has come, a titled section has no link. The load then changes the
        // shape, and the heading is built again with one.
        if (const auto to = link(section.title, m_outline, m_post.file.path)) {
            heading.source = to->source;
            QPointer<PostDetail> self(this);
            heading.onOpenSource = [self, line = to->line] {
                if (self) self->openAt(line);
            };
        }
        // The rows are made by a function handed to the section, so it holds copies of the tasks,
        // the handle and the query and nothing that ends with this call.
        const std::optional<TasksHandle> handle = m_sources.tasks;
        auto* view = new ItemSection(
            ItemSection::Fields{heading, std::nullopt,
                                [tasks = section.tasks, handle, query]() -> QWidget* {
                                    auto* rows = new QWidget;
                                    auto* column = new QVBoxLayout(rows);
                                    column->setContentsMargins(0, 0, 0, 0);
                                    column->setSpacing(Metrics::scaled(6));
                                    for (const IndexedItem& task : tasks)
                                        column->addWidget(
                                            new PostTaskLine(task, handle, false, query, rows));
                                    return rows;
                                }},
            m_body);
        view->setObjectName(u"postSection"_s);
        m_body->layout()->addWidget(view);
        m_sections.push_back(view);
    }
}

void PostDetail::refreshRefusal()
{
    const auto& refusal = m_sources.posts.refusal();
    // The controller's refusal may be about another file, and is then not shown here.
    const bool here = refusal && refusal->file == m_post.file;
    const QString shape =
        here ? refusal->text.message + u'\n' + refusal->text.detail.value_or(QString()) : QString();
    // Equal text alone doesn't end the call: the refusal's widget must also exist exactly when
    // there is something to show.
    if (shape == m_refusalShape && (here == (m_refusal != nullptr))) return;
    m_refusalShape = shape;
    empty(m_refusalBox->layout());
    m_refusal = nullptr;
    if (here) {
        m_refusal = new PostRefusal(refusal->text, m_sources.posts, &m_sources.state, m_refusalBox);
        m_refusalBox->layout()->addWidget(m_refusal);
    }
    // A hidden box takes neither height nor spacing in the column.
    m_refusalBox->setVisible(here);
}

void PostDetail::refreshChoices()
{
    PostsController& posts = m_sources.posts;
    const bool focused = posts.isFocusFile(m_post.file);
    const bool asking = posts.publishAsking() == m_post.file;
    const int open = posts.openTasks(m_post);
    // Each part keeps its place even when empty: a focused draft with no live address gives
    // "|focused|draft||". The count is in it only while asking, as only the warning shows it;
    // ticking a task then leaves the buttons alone.
    const QString shape =
        QStringList{asking ? u"asking"_s : QString(), focused ? u"focused"_s : QString(),
                    m_post.isDraft ? u"draft"_s : QString(),
                    m_live ? m_live->toString() : QString(),
                    asking ? QString::number(open) : QString()}
            .join(u'|');
    if (shape == m_choicesShape && (m_choices || m_warning)) return;
    m_choicesShape = shape;
    empty(m_choicesBox->layout());
    m_choices = nullptr;
    m_warning = nullptr;
    // The warning takes the place of the buttons, so exactly one of the two exists after a build,
    // as the early return expects.
    if (asking) {
        m_warning = new PublishWarning(m_post, posts, open, focused, m_choicesBox);
        m_choicesBox->layout()->addWidget(m_warning);
        return;
    }
    // The buttons hold the controller weakly and the post by value, so their actions need nothing
    // from this widget.
    QPointer<PostsController> controller(&posts);
    const Post post = m_post;
    std::vector<Choice> choices;
    if (m_post.isDraft)
        choices.push_back(
            Choice{focused ? u"Focused"_s : u"Focus"_s,
                   [controller, file = post.file] {
                       if (controller) controller->toggleFocus(file);
                   },
                   true,
                   focused ? u"Remove Focus (F)"_s : u"Make this post the focus (F)"_s,
                   {}});
    choices.push_back(Choice{u"Edit"_s,
                             [controller, file = post.file] {
                                 if (controller) controller->openFile(file);
                             },
                             true,
                             u"Open the post in its editor"_s,
                             {}});
    // The live address comes with the load, so a published post may show Edit alone until then.
    if (m_post.isDraft)
        choices.push_back(Choice{u"Publish"_s,
                                 [controller, post] {
                                     if (controller) controller->askToPublish(post);
                                 },
                                 true,
                                 std::nullopt,
                                 {}});
    else if (m_live)
        choices.push_back(Choice{u"View on site"_s,
                                 [controller, live = *m_live] {
                                     if (controller) controller->openLink(live);
                                 },
                                 true,
                                 std::nullopt,
                                 {}});
    // True just when a button follows Edit, which is Publish for a draft and View on site for a
    // live post; Edit alone is not marked as primary.
    m_primary = m_post.isDraft || m_live.has_value();
    m_choices = new ChoiceRow(std::move(choices), m_primary, m_choicesBox);
    m_choices->setObjectName(u"postChoices"_s);
    m_choicesBox->layout()->addWidget(m_choices);
}

}  // namespace quorlen

/*
 * Draws the Posts tab as one scrolling column that is taken down and made again on the change
 * signals it listens to. Signals queue a single rebuild, which clears the old parts, picks what
 * the scope calls for (a note, a post, a site, a shelf or the whole library) and adds the new
 * parts above a trailing stretch. Of the column's parts, only an open post's page outlives a
 * rebuild. Scrolling feeds back into the page: near the end, a site shown alone makes more rows,
 * and the year row scrolls to a section.
 */
#include "Posts/PostsView.h"

#include "Cards/SuggestionCard.h"
#include "Cards/YearRow.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelState.h"
#include "Panel/Tween.h"
#include "Posts/BlogSuggestionCard.h"
#include "Posts/PostsController.h"
#include "Posts/PostsEntries.h"
#include "Posts/PostsViewShelf.h"
#include "Posts/ShelfCard.h"
#include "Posts/SiteCard.h"
#include "Rows/ItemSection.h"
#include "Snapshot/IndexSnapshot.h"
#include "Today/EmptyNote.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString allSites = u"All sites"_s;

// Adds a plain "s" for any count but 1: 0 gives "0 posts", 1 gives "1 post", 2 gives "2 posts". A
// noun with another plural does not fit.
QString plural(qsizetype count, const QString& one)
{
    return QString::number(count) + u' ' + (count == 1 ? one : one + u's');
}

}  // namespace

PostsView::PostsView(Sources sources, QWidget* parent)
    : QWidget(parent), m_sources(std::move(sources))
{
    setObjectName(u"postsView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::blockSpacing());
    m_head = new QVBoxLayout;
    m_head->setContentsMargins(0, 0, 0, 0);
    m_head->setSpacing(Metrics::blockSpacing());
    column->addLayout(m_head);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"postsScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is hidden but still holds the range and position, which rebuilds, growing and jumps
    // work through.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(u"postsContent"_s);
    m_content->setAutoFillBackground(false);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, Metrics::rowInset());
    m_column->setSpacing(Metrics::blockSpacing());
    // This stretch stays the last item and takes the spare height, so parts sit at the top; add()
    // counts on it being there.
    m_column->addStretch(1);
    m_scroll->setWidget(m_content);
    column->addWidget(m_scroll, 1);
    // Both signals matter: a scroll brings the end nearer, while a range change covers a page too
    // short to scroll and, after growing has lengthened it, checks again until enough rows lie
    // ahead or none are left.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PostsView::growNearEnd);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &PostsView::growNearEnd);

    const auto later = [this] { rebuild(); };
    connect(&m_sources.posts, &PostsController::changed, this, later);
    PanelState& state = m_sources.state;
    // Each signal only asks for a rebuild, so several sent in one go still cost one.
    for (auto signal :
         {&PanelState::queryChanged, &PanelState::postsShowChanged, &PanelState::pickedChanged,
          &PanelState::legacyPickChanged, &PanelState::postsDetailChanged, &PanelState::tabChanged})
        connect(&state, signal, this, later);
    // The first page is made at once, so the callbacks in the sources are already called while
    // this constructor runs. The widgets above have to exist by then.
    rebuildNow();
}

// Defined here, where Tween is a complete type, because the unique pointer cannot destroy it from
// the header's forward declaration. The tween goes before the child widgets do, so its step
// function never meets a deleted scroll bar.
PostsView::~PostsView() = default;

void PostsView::rebuild()
{
    // A request while one is queued adds nothing. If rebuildNow() runs in between, it clears the
    // flag and the timer then finds no work to do.
    if (m_pending) return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_pending) rebuildNow();
    });
}

void PostsView::rebuildNow()
{
    m_pending = false;
    const int kept = m_scroll->verticalScrollBar()->value();
    build();
    // A scroll bar clamps a value to its current range, and the old parts have just been taken
    // out. The new ones are laid out before the position is put back; on a page that became
    // shorter it ends at the new maximum.
    m_content->layout()->activate();
    m_scroll->verticalScrollBar()->setValue(kept);
}

void PostsView::clear()
{
    // An open post's page stays made while it is shown again: what its form holds, its load and
    // the keyboard stay with it.
    if (m_page) m_column->removeWidget(m_page);
    for (const QPointer<QWidget>& part : m_parts)
        if (part && part != m_page) {
            // Deletion waits for the event loop, so a part whose own signal led here can finish
            // its handler. Hiding it now keeps it from being seen until then.
            part->hide();
            part->deleteLater();
        }
    m_parts.clear();
    // A guarded pointer turns null only when its widget is really deleted, which comes later.
    // Without these resets growNearEnd() or jump() could act on a card that is on its way out.
    m_yearRow = nullptr;
    m_alone = nullptr;
    m_note = nullptr;
}

void PostsView::add(QWidget* widget)
{
    // A source may hand back no widget, and m_page is null when no page maker is given; both draw
    // nothing.
    if (!widget) return;
    // With two parts and the stretch the count is 3, so the new part goes in at index 2, right
    // above the stretch.
    m_column->insertWidget(m_column->count() - 1, widget);
    m_parts.emplace_back(widget);
    widget->show();
}

// The order of the tests decides what shows: no folders, then no snapshot yet, then an open post,
// a site, a project, and last the whole library. Each outcome records itself in m_shows, and each
// but the open post drops a kept page.
void PostsView::build()
{
    clear();
    PanelState& state = m_sources.state;
    PostsController& posts = m_sources.posts;
    const QString scope = state.scope(PanelState::Tab::posts);
    // A post page whose title is no longer the scope closes as the scope changes.
    if (m_scope != scope) {
        // m_scope starts without a value, so the first build counts as a change too. It is stored
        // before left() is called; should that call signal a change, the rebuild is queued rather
        // than nested in this one.
        m_scope = scope;
        posts.left(scope);
    }
    const auto snapshot = posts.library().snapshot();
    if (m_sources.nothingGranted && m_sources.nothingGranted()) {
        dropPage();
        m_shows = Shows::note;
        QPointer<PanelState> panel(&state);
        m_note = new EmptyNote(u"Add a folder to see its posts."_s,
                               EmptyNote::Action{u"Open Settings…"_s,
                                                 [panel] {
                                                     if (panel) panel->showSettings();
                                                 }},
                               m_content);
        add(m_note);
        return;
    }
    if (!snapshot) {
        dropPage();
        m_shows = Shows::note;
        m_note = new EmptyNote(u"Reading your folders…"_s, std::nullopt, m_content);
        add(m_note);
        return;
    }

    // The head: today's focus and the picked project's card.
    while (QLayoutItem* item = m_head->takeAt(0)) {
        // takeAt() only unlinks the item from the layout. The widget is still a child of this view
        // and the item now belongs to the caller, so each is disposed of on its own.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Calling an empty std::function throws, so each optional source is tested first; its result
    // is tested as well because it may be null.
    if (m_sources.todaysFocus)
        if (QWidget* focus = m_sources.todaysFocus(this)) {
            m_head->addWidget(focus);
            focus->show();
        }
    if (const auto project = state.cardProject(); project && m_sources.projectCard)
        if (QWidget* card = m_sources.projectCard(*project, this)) {
            m_head->addWidget(card);
            card->show();
        }
    if (m_sources.obsidianHint) add(m_sources.obsidianHint(m_content));

    if (const auto open = posts.detailPost(); open && open->post.title == scope) {
        m_shows = Shows::post;
        // The page is kept as long as the file is the same, so a rebuild does not hand it newer
        // data of that post.
        if (!m_page || m_pageFile != open->post.file) {
            dropPage();
            if (m_sources.parts.postPage)
                m_page = m_sources.parts.postPage(open->post, open->site, m_content);
            m_pageFile = open->post.file;
        }
        add(m_page);
        return;
    }
    dropPage();
    if (posts.site(scope)) {
        buildSite(scope);
        return;
    }
    if (const auto project = posts.project(scope)) {
        buildShelf(*project, scope);
        return;
    }
    buildAll();
}

// m_pageFile keeps its old value; the null m_page alone makes the next open post get a fresh page,
// even for the same file.
void PostsView::dropPage()
{
    if (m_page) {
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = nullptr;
}

// The card is a child of m_content and is listed in m_parts, so the returned pointer serves only
// until the next clear().
SiteCard* PostsView::siteCard(const HugoSite& site, bool everything)
{
    auto* card = new SiteCard(site, everything,
                              SiteCard::Sources{m_sources.posts, m_sources.state, m_sources.parts},
                              m_content);
    add(card);
    return card;
}

void PostsView::buildSite(const QString& scope)
{
    m_shows = Shows::site;
    PostsController& posts = m_sources.posts;
    // The caller has checked that the scope names a site, so the result is used without a test.
    const HugoSite site = *posts.site(scope);
    if (!site.posts.empty()) {
        QStringList titles;
        std::vector<Post> published;
        // Years come from posts that match the search and are not drafts, so the row offers no
        // year that only a draft has.
        for (const Post* post : posts.matching(site, m_sources.state.query()))
            if (!post->isDraft) published.push_back(*post);
        for (const SiteCardModel::Year& year : SiteCardModel::years(published))
            titles << year.title;
        // A single year needs no row: posts of 2023 and 2024 give two titles and a row, posts of
        // 2024 alone give none.
        if (titles.size() >= 2) {
            m_yearRow = new YearRow(
                titles, [this](const QString& year) { jump(year); }, m_content);
            m_yearRow->setObjectName(u"yearRow"_s);
            const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
            m_yearRow->setMotion(&motion.timers, motion.reduced);
            add(m_yearRow);
        }
        // Made whenever the site has posts, even if the search matches none of them. Setting
        // m_alone turns on growing near the end and lets jump() ask the card for its sections.
        m_alone = siteCard(site, true);
    }
    for (const HugoSite& nestedSite : posts.nestedSites(site.ref).shown)
        siteCard(nestedSite, false);
    // The name shown is the last part of the path, so "code/blog" gives "blog"; a site with an
    // empty path goes by its own name.
    nested(site.ref, site.ref.path.isEmpty() ? site.name : site.ref.path.section(u'/', -1));
}

void PostsView::buildShelf(const RootPath& project, const QString& scope)
{
    m_shows = Shows::shelf;
    PostsController& posts = m_sources.posts;
    PanelState& state = m_sources.state;
    if (const auto shelf = posts.shelf(project)) {
        // The page groups the shelf by year: a row of those years leads to each group.
        QStringList titles;
        // The plan takes the same arguments as the one the shelf below makes for itself, so the
        // row's titles match the sections on the page. Change both together, or a year may lead
        // nowhere. Sections without an anchor cannot be jumped to and are left out.
        for (const ShelfCard::Section& section :
             ShelfCard::plan(*shelf, state.postsShow(), state.query(), true, posts.calendar())
                 .sections)
            if (!section.anchor.isEmpty()) titles << section.title;
        if (titles.size() >= 2) {
            m_yearRow = new YearRow(
                titles, [this](const QString& year) { jump(year); }, m_content);
            m_yearRow->setObjectName(u"yearRow"_s);
            const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
            m_yearRow->setMotion(&motion.timers, motion.reduced);
            add(m_yearRow);
        }
        add(new PostsViewShelf(*shelf, posts, state, true, m_content));
    }
    for (const HugoSite& site : posts.nestedSites(project).shown) siteCard(site, false);
    nested(project, scope);
}

void PostsView::nested(const RootPath& folder, const QString& name)
{
    PanelState& state = m_sources.state;
    // During a search no offers are added, here or in buildAll().
    if (!state.query().isEmpty()) return;
    PostsController& posts = m_sources.posts;
    for (const HugoSite& site : posts.nestedSites(folder).offered) {
        const QString why =
            site.system == SiteSystem::markdown
                ? u"You made it a blog and hid its "_s +
                      plural(qsizetype(site.posts.size()), u"post"_s) +
                      u". They can show here again."_s
                : u"A theme's demo or a docs site, most likely, so its posts wait until you ask."_s;
        // The click comes after this loop has ended, so the action holds its own copy of the site
        // and a guarded pointer to the controller, and does nothing once the controller is gone.
        QPointer<PostsController> controller(&posts);
        auto* card = new SuggestionCard(u"**"_s + PostsEntries::inside(site) + u"** is "_s +
                                            kindPhrase(site.system) + u" inside "_s + name,
                                        why,
                                        {Choice{u"Show Posts"_s,
                                                [controller, site] {
                                                    if (controller) controller->show(site);
                                                },
                                                true,
                                                std::nullopt,
                                                {}}},
                                        m_content);
        card->setObjectName(u"nestedSiteCard"_s);
        add(card);
    }
    const auto snapshot = posts.library().snapshot();
    if (!snapshot) return;
    // Only folders inside this one are suggested here; buildAll() goes through the whole list.
    for (const BlogSuggestion& suggestion : snapshot->blogSuggestions())
        if (folder.contains(suggestion.folder))
            add(BlogSuggestionCard::make(
                suggestion, snapshot.get(),
                {m_sources.dismissBlogSuggestion,
                 [controller = QPointer<PostsController>(&posts)](const RootPath& blog) {
                     if (controller) controller->library().treatAsBlog(blog, true);
                 }},
                m_content));
}

void PostsView::buildAll()
{
    m_shows = Shows::all;
    PostsController& posts = m_sources.posts;
    PanelState& state = m_sources.state;
    const std::vector<PostsEntries::Entry> entries = PostsEntries::allEntries(posts, state);
    const std::vector<HugoSite> hidden = posts.hiddenSites();
    const auto snapshot = posts.library().snapshot();
    const bool suggestions = snapshot && !snapshot->blogSuggestions().empty();
    const bool empty = state.query().isEmpty();
    const bool catching = m_sources.catchingUp && m_sources.catchingUp();
    // A search hides the suggestion and hidden-site cards, so a search that keeps no entry says
    // so whatever else the library holds.
    if (entries.empty() && (!empty || (hidden.empty() && !suggestions && !catching))) {
        m_note = new EmptyNote(
            empty ? u"No posts, notes or docs in your folders."_s : u"Nothing matches."_s,
            std::nullopt, m_content);
        add(m_note);
    }
    for (const PostsEntries::Entry& entry : entries) {
        if (entry.kind == PostsEntries::Entry::Kind::site)
            siteCard(*entry.site, false);
        else
            add(new PostsViewShelf(entry.shelf, posts, state, false, m_content));
    }
    if (!empty) return;
    if (snapshot)
        for (const BlogSuggestion& suggestion : snapshot->blogSuggestions())
            add(BlogSuggestionCard::make(
                suggestion, snapshot.get(),
                {m_sources.dismissBlogSuggestion,
                 [controller = QPointer<PostsController>(&posts)](const RootPath& blog) {
                     if (controller) controller->library().treatAsBlog(blog, true);
                 }},
                m_content));
    for (const HugoSite& site : hidden) {
        QPointer<PostsController> controller(&posts);
        auto* card = new SuggestionCard(u"**"_s + site.name + u"** is "_s + kindPhrase(site.system),
                                        u"You hid its posts. They can show here again."_s,
                                        {Choice{u"Show Posts"_s,
                                                [controller, site] {
                                                    if (controller) controller->show(site);
                                                },
                                                true,
                                                std::nullopt,
                                                {}}},
                                        m_content);
        card->setObjectName(u"hiddenSiteCard"_s);
        add(card);
    }
}

// The cards come in page order from top to bottom. A part deleted elsewhere reads as null, which
// qobject_cast passes through, so it is skipped.
std::vector<SiteCard*> PostsView::siteCards() const
{
    std::vector<SiteCard*> cards;
    for (const QPointer<QWidget>& part : m_parts)
        if (auto* card = qobject_cast<SiteCard*>(part.data())) cards.push_back(card);
    return cards;
}

std::vector<SuggestionCard*> PostsView::suggestionCards() const
{
    std::vector<SuggestionCard*> cards;
    for (const QPointer<QWidget>& part : m_parts)
        if (auto* card = qobject_cast<SuggestionCard*>(part.data())) cards.push_back(card);
    return cards;
}

std::optional<QString> PostsView::note() const
{
    if (!m_note) return std::nullopt;
    return m_note->text();
}

void PostsView::growNearEnd()
{
    // m_alone is set only on the page of a single site that has posts, so other pages leave here.
    if (!m_alone || !m_alone->hasMore()) return;
    // The maximum is the content's height less one viewport. With a viewport of 600 and a maximum
    // of 1500, growing starts at position 300, as 300 + 1200 reaches 1500; at 299 nothing happens.
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    // A page of rows beyond what shows now is kept made.
    if (bar->value() + 2 * m_scroll->viewport()->height() >= bar->maximum()) m_alone->grow();
}

void PostsView::jump(const QString& year)
{
    QWidget* target = nullptr;
    // A site's card is asked for its section first. A shelf leaves m_alone null, so its section is
    // found by object name, such as "year-2024". A year with no section leaves the position as it
    // is.
    if (m_alone) target = m_alone->yearSection(year);
    if (!target) target = m_content->findChild<QWidget*>(u"year-"_s + year);
    if (!target) return;
    // The rows just made are laid out first, so the section stands where it will be seen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // A section at 1800 with a maximum of 1500 gives 1500, so the movement heads for a place the
    // bar can reach instead of running into its end early.
    const int to = std::min(target->mapTo(m_content, QPoint(0, 0)).y(), bar->maximum());
    const MotionEnvironment::Motion motion = MotionEnvironment::of(this);
    if (motion.reduced) {
        // A tween still under way would go on setting the bar, so it is dropped before the direct
        // move.
        m_jumping.reset();
        bar->setValue(to);
        return;
    }
    // The list spring slowed to a response of 0.3 s: the same swing over one and a half times
    // the time.
    const int from = bar->value();
    // The spring is read at two thirds of the elapsed time: at 0.3 s it gives what it would
    // otherwise give at 0.2 s. The assignment also destroys the tween of an earlier jump.
    m_jumping = std::make_unique<Tween>(
        motion.timers, Tween::springDuration * 3 / 2,
        [](double seconds) { return Tween::springAt(seconds * 2 / 3); },
        [bar, from, to](double value) {
            // Going from 200 to 800, a spring value of 0.5 sets 500 and a value of 1 sets 800.
            bar->setValue(from + int(std::lround((to - from) * value)));
        });
}

}  // namespace quorlen

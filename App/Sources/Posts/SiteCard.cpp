/*
 * Assembles one site's card from widgets, following the sections that `SiteCardModel` works out.
 * The constructor collects a header, a lead and a list of entries and passes them to a
 * `GroupCard`. Sections in the list of sites get their rows through `section`, while the year
 * sections of a site shown alone are filled bit by bit by `grow`, which remembers where it
 * stopped. `yearSection` drives that same growth until the wanted year exists. Rows and the
 * new-post form come from the callbacks in `Sources::parts`, and either callback may be unset.
 */
#include "Posts/SiteCard.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Posts/SiteCardBuilt.h"
#include "Posts/SiteDetails.h"
#include "Posts/SiteName.h"
#include "Preview/PreviewDeck.h"
#include "Preview/PreviewNote.h"
#include "Rows/GroupCard.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "TaskRows/AddTaskButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QWidget* column(QWidget* parent, QVBoxLayout** made)
{
    // With a null `parent` the widget has no owner yet; the caller must place it in a parent or
    // layout that takes it over.
    auto* widget = new QWidget(parent);
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (made) *made = layout;
    return widget;
}

}  // namespace

SiteCard::SiteCard(const HugoSite& site, bool everything, Sources sources, QWidget* parent)
    : QWidget(parent), m_site(site), m_everything(everything), m_sources(std::move(sources))
{
    // `m_sources` holds plain references, so the controller and the panel state must outlive the
    // card's own use of them. The click handlers below keep guarded pointers instead.
    setObjectName(u"siteCard"_s);
    PostsController& posts = m_sources.posts;
    PanelState& state = m_sources.state;
    const bool composing = posts.composing() == site.ref;
    QPointer<PostsController> controller(&posts);
    const SiteCardModel::Input input{state.postsShow(), state.query(), everything, composing};
    // The model calls this back while it sorts the drafts, so `m_site` must already be set; it is,
    // by the initialiser list. A controller that is gone counts the draft as not built.
    m_sections = SiteCardModel::sections(
        posts.matching(m_site, state.query()), input, [controller, this](const Post& draft) {
            return controller && controller->isBuilt(draft, m_site);
        });

    std::vector<QWidget*> header;
    m_name = new SiteName(m_site, posts, state, everything);
    header.push_back(m_name);
    auto* space = new QWidget;
    // Takes the spare width between the name and the controls after it.
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    header.push_back(space);
    if (m_site.system != SiteSystem::markdown) {
        m_deck = new PreviewDeck(m_site, posts, true, QString(), &state);
        header.push_back(m_deck);
    }
    m_add = new AddTaskButton(m_site.name, composing, u"New Post in "_s + m_site.name,
                              [controller, site = m_site] {
                                  if (controller) controller->toggleComposing(site);
                              });
    m_add->setObjectName(u"newPostButton"_s);
    header.push_back(m_add);

    // The site's details when it is shown alone, then its preview note, which shows itself
    // only while it has a question or an error task.
    // An empty note hides itself, so a card without details or note keeps no lead's room.
    m_previewNote = new PreviewNote(m_site, posts, true);
    QWidget* lead = m_previewNote;
    if (everything) {
        QVBoxLayout* leadColumn = nullptr;
        lead = column(nullptr, &leadColumn);
        m_details = new SiteDetails(m_site, posts, state);
        leadColumn->addWidget(m_details);
        leadColumn->addWidget(m_previewNote);
    }

    std::vector<QWidget*> entries;
    if (!m_sections.liveDrafts.empty())
        entries.push_back(section(u"Live drafts"_s, m_sections.liveDrafts, false, nullptr));
    // The form goes in with the drafts, so this section is also where a post being started
    // appears, above the draft rows.
    if (m_sections.hasDrafts())
        entries.push_back(section(u"Drafts"_s, m_sections.drafts, m_sections.form, nullptr));
    // The model fills either `years` or `published`, depending on `everything`. A site shown alone
    // without published posts therefore makes neither block, as `published` is empty too.
    if (everything && !m_sections.years.empty()) {
        m_years = column(nullptr, &m_yearColumn);
        m_years->setObjectName(u"yearSections"_s);
        m_yearColumn->setSpacing(Metrics::scaled(10));
        entries.push_back(m_years);
        // `grow` returns at once without `m_years` and adds to `m_yearColumn`, so both must be set
        // before this first batch.
        grow(firstRows);
    } else if (!m_sections.published.empty()) {
        QVBoxLayout* published = nullptr;
        QWidget* block = column(nullptr, &published);
        published->addWidget(section(u"Published"_s, m_sections.published, false, block));
        if (m_sections.more) {
            m_more = new QuietButton(u"More"_s, block);
            m_more->setObjectName(u"moreButton"_s);
            m_more->setFont(Typeface::sized(12, QFont::Medium));
            m_more->setColours(Palette::Name::faint, Palette::Name::dim);
            m_more->setToolTip(u"Show all of "_s + m_site.name + u"'s posts"_s);
            QPointer<PanelState> panel(&state);
            connect(m_more, &QAbstractButton::clicked, this, [panel, name = m_site.name] {
                // Narrowing the panel's scope to this site is what shows the remaining posts; this
                // card adds no rows itself.
                if (panel) panel->setScope(name);
            });
            published->addSpacing(Metrics::scaled(3));
            auto* line = new QHBoxLayout;
            line->setContentsMargins(Metrics::scaled(30), 0, 0, 0);
            line->addWidget(m_more, 0, Qt::AlignLeft);
            published->addLayout(line);
        }
        entries.push_back(block);
    }
    // Set by the model only when there is no section to list and no post is being started, so the
    // note stands alone among the entries.
    if (m_sections.empty) {
        m_note = new QLabel(*m_sections.empty);
        m_note->setObjectName(u"siteCardNote"_s);
        m_note->setFont(Typeface::sized(12));
        QPalette colours = m_note->palette();
        colours.setColor(QPalette::WindowText, Palette::faint(Look::of(palette(), false)));
        m_note->setPalette(colours);
        entries.push_back(m_note);
    }

    auto* card = new GroupCard(std::move(header), lead, std::move(entries), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SiteCard::~SiteCard() = default;

QWidget* SiteCard::row(const Post& post, QWidget* parent) const
{
    if (!m_sources.parts.postRow) return nullptr;
    return m_sources.parts.postRow(post, m_site, parent);
}

QWidget* SiteCard::section(const QString& title, const std::vector<Post>& posts, bool form,
                           QWidget* parent)
{
    ItemSection::Fields fields;
    fields.heading.title = title;
    // `posts` is captured by reference, so it has to live as long as the section may call this.
    // The callers pass vectors inside `m_sections`, which last as long as the card; a temporary
    // list here would dangle.
    fields.rows = [this, &posts, form] {
        QVBoxLayout* rows = nullptr;
        QWidget* made = column(nullptr, &rows);
        made->setObjectName(u"sectionRows"_s);
        if (form && m_sources.parts.newPostForm)
            if (QWidget* shown = m_sources.parts.newPostForm(m_site, made)) rows->addWidget(shown);
        for (const Post& post : posts)
            if (QWidget* shown = row(post, made)) rows->addWidget(shown);
        return made;
    };
    auto* made = new ItemSection(std::move(fields), parent);
    // Kept as a guarded pointer, so `sectionTitles` can skip a section that has since been
    // destroyed.
    m_made.emplace_back(made);
    return made;
}

QStringList SiteCard::sectionTitles() const
{
    QStringList titles;
    for (const QPointer<ItemSection>& made : m_made)
        if (made) titles << made->heading().accessibleName();
    return titles;
}

bool SiteCard::hasMore() const
{
    // False in the list of sites, where `m_years` is never made and there is nothing to grow.
    return m_years && m_nextYear < m_sections.years.size();
}

void SiteCard::grow(int rows)
{
    if (!m_years) return;
    const auto& years = m_sections.years;
    // The budget runs across years. With years of 50 and 60 posts, `grow(80)` makes all 50 rows
    // and 30 of the next year, leaving `m_nextYear` 1 and `m_nextPost` 30; the next call adds the
    // last 30 to the same section.
    int budget = rows;
    while (budget > 0 && m_nextYear < years.size()) {
        const SiteCardModel::Year& year = years[m_nextYear];
        // Position 0 means the year has not been started, so its section is made just once. A
        // later call that resumes mid-year skips this and goes on filling `m_lastRows`.
        if (m_nextPost == 0) {
            ItemSection::Fields fields;
            fields.heading.title = year.title;
            fields.rows = [this] {
                // The row loop below adds to `m_lastRows`, so this has to have run for the new
                // year before its first post is reached.
                QWidget* made = column(nullptr, &m_lastRows);
                made->setObjectName(u"sectionRows"_s);
                return made;
            };
            auto* made = new ItemSection(std::move(fields), m_years);
            made->setObjectName(u"year-"_s + year.title);
            m_yearColumn->addWidget(made);
            m_yearSections.push_back(made);
            m_made.emplace_back(made);
            // Growth can happen while the card is on screen, and Qt does not at once show a child
            // added to a visible parent. The same holds for the rows below.
            made->show();
        }
        while (budget > 0 && m_nextPost < year.posts.size()) {
            if (QWidget* shown = row(year.posts[m_nextPost], m_lastRows->parentWidget())) {
                m_lastRows->addWidget(shown);
                shown->show();
            }
            // Position, count and budget move on for each post, even when no row came back for it,
            // so the loop always ends.
            ++m_nextPost;
            ++m_realised;
            --budget;
        }
        // Moving on here, even with the budget spent, keeps `hasMore` exact: it turns false with
        // the last post of the last year.
        if (m_nextPost >= year.posts.size()) {
            ++m_nextYear;
            m_nextPost = 0;
        }
    }
}

ItemSection* SiteCard::yearSection(const QString& title)
{
    if (!m_years) return nullptr;
    const auto found = [&]() -> ItemSection* {
        for (ItemSection* made : m_yearSections)
            if (made->heading().accessibleName() == title) return made;
        return nullptr;
    };
    while (!found() && hasMore()) grow(moreRows);
    if (ItemSection* made = found()) {
        // A page of rows under the section's top, so the jump lands on a full screen.
        grow(firstRows);
        return made;
    }
    return nullptr;
}

}  // namespace quorlen

#include "Posts/PostRow.h"

#include "Panel/PanelState.h"
#include "Panel/PopupMenu.h"
#include "Posts/PostMenu.h"
#include "Posts/PostRefusal.h"
#include "Posts/PostRowHeader.h"
#include "Posts/PostRowLiveDrafts.h"
#include "Rows/FocusPickTarget.h"

#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PostRow::PostRow(const Post& post, const HugoSite& site, PostsController& posts, PanelState& state,
                 QWidget* parent, bool withYear)
    : QWidget(parent), m_post(post), m_site(site), m_posts(posts), m_state(state)
{
    // The row needs the site's settings, not its posts: a site of thousands of posts has as
    // many rows, which must not each hold all of them.
    m_site.posts.clear();
    setObjectName(u"postRow"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);

    PostRowLiveDrafts& live = PostRowLiveDrafts::of(posts);
    PostRowHeader::Shown shown;
    shown.post = post;
    // The counts, the focus and the refusal are read by `refresh` below.
    shown.live = live.isLive(post, site);
    shown.meta = PostRowHeader::meta(post, posts.dates(), posts.now(), withYear);
    shown.search = SearchQuery(state.query());

    // The menu's entries and the click hold the controller and the panel weakly and the post
    // by value: the menu may outlive the row.
    QPointer<PostsController> controller(&posts);
    QPointer<PanelState> panel(&state);
    const auto open = [controller, panel, post] {
        if (controller && panel) openPage(*controller, *panel, post);
    };
    PostRowHeader::Actions actions;
    actions.open = open;
    actions.edit = [controller, file = post.file] {
        if (controller) controller->openFile(file);
    };
    actions.menu = [this](const QPoint& at) { showMenu(at); };
    m_header = new PostRowHeader(std::move(shown), std::move(actions), this);
    m_column->addWidget(m_header);

    // Only a draft that is not the focus yet can be picked as the focus.
    m_pick = picksFocus(m_header, {});

    connect(&live, &PostRowLiveDrafts::updated, this, [this](const RootPath& changed) {
        if (changed == m_site.ref)
            m_header->setLive(PostRowLiveDrafts::of(m_posts).isLive(m_post, m_site));
    });
    connect(&posts, &PostsController::changed, this, &PostRow::refresh);
    connect(&posts.library(), &PostsLibrary::snapshotChanged, this, &PostRow::refresh);
    connect(&posts.library(), &PostsLibrary::builtChangesChanged, this, &PostRow::refresh);
    refresh();
}

PostRow::~PostRow() = default;

void PostRow::openPage(PostsController& posts, PanelState& state, const Post& post)
{
    state.setScope(posts.openPost(post, state.scope(PanelState::Tab::posts)));
}

void PostRow::refresh()
{
    const bool focus = m_posts.isFocusFile(m_post.file);
    m_header->setCounts(m_posts.openTasks(m_post), focus);
    m_header->setLive(PostRowLiveDrafts::of(m_posts).isLive(m_post, m_site));

    QPointer<PostsController> controller(&m_posts);
    const RootPath file = m_post.file;
    m_pick->setAction(m_post.isDraft && !focus ? FocusPickTarget::Action([controller, file] {
        if (controller) controller->toggleFocus(file);
    })
                                               : FocusPickTarget::Action());

    std::optional<RefusalText> text;
    if (const auto& refusal = m_posts.refusal(); refusal && refusal->file == m_post.file)
        text = refusal->text;
    if (text == m_refusalText) return;
    m_refusalText = text;
    delete m_refusal;
    m_refusal = nullptr;
    if (m_refusalText) {
        m_refusal = new PostRefusal(*m_refusalText, m_posts, &m_state, this);
        m_column->addWidget(m_refusal);
    }
}

void PostRow::showMenu(const QPoint& at)
{
    // The menu key may come as a key press and as a context-menu request: one menu opens.
    if (m_menu && m_menu->isVisible()) return;
    QPointer<PostsController> controller(&m_posts);
    QPointer<PanelState> panel(&m_state);
    m_menu = PopupMenu::show(PostMenu::make(m_posts, m_post, m_site,
                                            [controller, panel, post = m_post] {
                                                if (controller && panel)
                                                    openPage(*controller, *panel, post);
                                            }),
                             at);
}

}  // namespace quorlen

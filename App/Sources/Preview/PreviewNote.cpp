/*
 * Shows the open question and the open error task of one site, both read from the PostsController
 * each time it signals a change. The signal may concern another site, so rebuild() first compares
 * a text made of what it would draw with the last one, and leaves the body alone when nothing
 * differs.
 */
#include "Preview/PreviewNote.h"

#include "Panel/Metrics.h"
#include "Posts/PostsController.h"
#include "Preview/HugoErrorTaskCard.h"
#include "Preview/PreviewConfigAsk.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

bool PreviewNote::shows(const HugoSite& site, const PostsController& posts)
{
    return (posts.previewAsking() && posts.previewAsking()->site == site.ref) ||
           (posts.errorTask() && posts.errorTask()->site == site.ref);
}

PreviewNote::PreviewNote(const HugoSite& site, PostsController& posts, bool inset, QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_inset(inset)
{
    setObjectName(u"previewNote"_s);
    auto* layout = new QVBoxLayout(this);
    // The negative top margin pulls the content up, closer to the card above.
    if (inset)
        layout->setContentsMargins(Metrics::scaled(12), -Metrics::scaled(4), Metrics::scaled(12),
                                   Metrics::scaled(8));
    else
        layout->setContentsMargins(0, 0, 0, 0);
    connect(&posts, &PostsController::changed, this, &PreviewNote::rebuild);
    rebuild();
}

void PreviewNote::rebuild()
{
    const auto& asking = m_posts.previewAsking();
    const auto& task = m_posts.errorTask();
    const bool asks = asking && asking->site == m_site.ref;
    const bool tasks = task && task->site == m_site.ref;
    // The card keeps its text while it is open: only a new question or a new line redraws.
    const QString shown = (asks ? asking->config : QString()) + u'\n' +
                          (tasks ? u"task\n"_s + task->line : QString());
    // A question with an empty config gives the same text as nothing to show, a lone line feed;
    // the test of m_body still gets it drawn.
    if (shown == m_shown && (m_body || (!asks && !tasks))) return;
    m_shown = shown;
    // The card may be what asked for this (its add closed it): it goes once its call is over.
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    setVisible(asks || tasks);
    if (!asks && !tasks) return;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(6, 13));
    if (asks) column->addWidget(new PreviewConfigAsk(m_site, asking->config, m_posts, m_body));
    if (tasks) column->addWidget(new HugoErrorTaskCard(m_site, task->line, m_posts, m_body));
    layout()->addWidget(m_body);
    // A child added to a widget already on screen stays hidden until it is shown.
    m_body->show();
}

}  // namespace quorlen

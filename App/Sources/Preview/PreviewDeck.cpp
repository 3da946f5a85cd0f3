/*
 * Gives a site one play button whose press and whose menu's first entry both end in press(), which
 * chooses between stopping and starting from the server's state at that moment. The way back is
 * the PreviewServer's changed signal, which runs refresh() to set the button's face. The deck
 * stores no preview state; whatever needs it looks it up again under key().
 */
#include "Preview/PreviewDeck.h"

#include "Cards/IconButton.h"
#include "Panel/PanelState.h"
#include "Panel/PopupMenu.h"
#include "Posts/PostsController.h"
#include "Preview/PlayButton.h"
#include "Sites/HugoServer.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace quorlen {

PreviewDeck::PreviewDeck(const HugoSite& site, PostsController& posts, bool asks,
                         const QString& pagePath, PanelState* panel, QWidget* parent)
    : QWidget(parent),
      m_site(site),
      m_posts(posts),
      m_asks(asks),
      m_pagePath(pagePath),
      m_panel(panel),
      m_button(new PlayButton(this))
{
    auto* layout = new QHBoxLayout(this);
    // The square would make its row taller; the row lends it the room above and below.
    layout->setContentsMargins(0, -IconButton::overhang(), 0, -IconButton::overhang());
    layout->addWidget(m_button);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_button, &PlayButton::clicked, this, &PreviewDeck::press);
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built anew for each request, so its entries match the state at that moment; the
    // point comes in the button's coordinates and has to be made global.
    connect(m_button, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu::show(menu(), m_button->mapToGlobal(at)); });
    connect(&m_posts.preview(), &PreviewServer::changed, this, &PreviewDeck::refresh);
    refresh();
}

QString PreviewDeck::key() const
{
    return m_posts.previewKey(m_site);
}

// With both flags set this gives Stop Preview, Open Site, an empty title, Show Server Details,
// Show Log. menu() builds its entries on its own in the same order, so a change belongs in both.
QStringList PreviewDeck::menuTitles(bool previewing, bool running)
{
    QStringList titles{previewing ? u"Stop Preview"_s : u"Start Preview"_s};
    if (running) titles << u"Open Site"_s;
    titles << QString() << u"Show Server Details"_s << u"Show Log"_s;
    return titles;
}

void PreviewDeck::refresh()
{
    PreviewServer& preview = m_posts.preview();
    const auto state = preview.state(key());
    const auto errors = preview.rebuildErrors(key());
    // An absent error list and an empty one both count as not broken.
    m_button->setLook(PlayFace::look(state), errors && !errors->isEmpty());
    // The mark is taken once, by the first deck of the site that is in the panel to see it.
    if (m_panel && m_posts.takeDetailsOpening(m_site)) showDetails();
}

void PreviewDeck::press()
{
    PreviewServer& preview = m_posts.preview();
    const auto state = preview.state(key());
    if (state == PreviewServer::State::running || state == PreviewServer::State::starting) {
        preview.stop(key(), PreviewServer::StopReason::user);
        return;
    }
    // Here a state can only be missing or failed; stopping clears it before the new start. With no
    // state there is nothing to clear.
    if (state) preview.stop(key(), PreviewServer::StopReason::user);
    m_posts.startPreview(m_site, m_asks, m_pagePath);
}

void PreviewDeck::showDetails()
{
    if (m_panel) m_panel->showServerDetails(m_site.name, m_site.ref);
}

std::unique_ptr<QMenu> PreviewDeck::menu()
{
    auto made = std::make_unique<QMenu>();
    // The caller owns the menu, which may outlive the deck, so each action checks the guarded
    // pointer first.
    QPointer<PreviewDeck> self(this);
    const auto state = m_posts.preview().state(key());
    const bool previewing = m_posts.isPreviewing(m_site);
    made->addAction(previewing ? u"Stop Preview"_s : u"Start Preview"_s, [self] {
        if (self) self->press();
    });
    if (state == PreviewServer::State::running) {
        if (const auto server = m_posts.preview().address(key())) {
            const QUrl page = HugoServer::pageURL(*server, m_site.baseURL, m_pagePath);
            made->addAction(u"Open Site"_s, [self, page] {
                if (self) self->m_posts.openLink(page);
            });
        }
    }
    made->addSeparator();
    made->addAction(u"Show Server Details"_s, [self] {
        if (self) self->showDetails();
    });
    made->addAction(u"Show Log"_s, [self, name = m_site.name] {
        if (self) self->m_posts.preview().showLog(name);
    });
    return made;
}

}  // namespace quorlen

#pragma once

#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QMenu;

namespace quorlen {

class PanelState;
class PlayButton;
class PostsController;

// A site's play button and its menu, wherever a site can be previewed: the press starts the
// preview, stops it or cancels its start, or after a failure clears it and starts again; the
// menu also opens the running site, the server's details and the log. It reads the preview's
// state from the Posts controller's manager each time that changes, and starts nothing itself.
// The first failed start of a site since launch opens the server's details once, on the first
// deck of that site to see it.
class PreviewDeck final : public QWidget {
    Q_OBJECT

public:
    // `asks`: a start may first ask about the site's preview configuration. `pagePath`: the
    // page to open once the server is up (the site's home when empty). `panel`: none outside
    // the panel, where the server details cannot be shown.
    PreviewDeck(const HugoSite& site, PostsController& posts, bool asks, const QString& pagePath,
                PanelState* panel, QWidget* parent = nullptr);

    void press();
    void showDetails();
    PlayButton* button() const { return m_button; }
    std::unique_ptr<QMenu> menu();

    // The menu's entries in order, an empty title for the divider.
    static QStringList menuTitles(bool previewing, bool running);

private:
    void refresh();
    QString key() const;

    HugoSite m_site;
    PostsController& m_posts;
    bool m_asks;
    QString m_pagePath;
    QPointer<PanelState> m_panel;
    PlayButton* m_button = nullptr;
};

}  // namespace quorlen

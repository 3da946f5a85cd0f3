#pragma once

#include "Sites/HugoSite.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class QGridLayout;
class QLabel;

namespace quorlen {

class Clickable;
class FoldChevron;
class IconButton;
class PanelState;
class PostsController;
class PreviewRow;

// The folding "Site info" block of a site's card while the tab shows the site alone: where the
// site lives (its folder, its configuration file, its content folder when that is not the
// system's usual one) and its live address, each a link that shows or opens it, and a gear to
// the site's settings. The fold lives in the panel state, so it outlasts the card. A request
// from elsewhere to show this site's server details unfolds it.
class SiteDetails final : public QWidget {
    Q_OBJECT

public:
    SiteDetails(const HugoSite& site, PostsController& posts, PanelState& state,
                QWidget* parent = nullptr);

    // The site's content folder without its slashes when it is not empty and not the system's
    // usual one ("content" for Hugo, "source" for Hexo, none for the others).
    static std::optional<QString> ownContent(const HugoSite& site);
    // The short text of an address: its host (its whole text without one), ":" and the port
    // when it has one, then its path without one trailing "/" unless the path is "/" or empty.
    static QString host(const QUrl& url);

    bool isOpen() const;
    // Whether the preview's place is lit for a request to show the server details.
    bool lit() const { return m_lit; }
    Clickable* header() const { return m_header; }
    IconButton* gear() const { return m_gear; }
    // The preview server's line; none for a plain Markdown blog, which has no server.
    PreviewRow* previewRow() const { return m_preview; }
    // The labels of the rows shown now, in order.
    QStringList rowLabels() const;

private:
    void followFold();
    void takeRequest();

    HugoSite m_site;
    PostsController& m_posts;
    PanelState& m_state;
    Clickable* m_header = nullptr;
    FoldChevron* m_chevron = nullptr;
    IconButton* m_gear = nullptr;
    PreviewRow* m_preview = nullptr;
    QWidget* m_rows = nullptr;
    QGridLayout* m_grid = nullptr;
    bool m_lit = false;
};

}  // namespace quorlen

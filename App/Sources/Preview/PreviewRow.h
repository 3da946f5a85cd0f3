#pragma once

#include "Posts/PreviewServer.h"
#include "Sites/HugoSite.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorlen {

class PanelState;
class PostsController;

// The "Preview" line of a site's details: the running server's address, "Starting…", "Not
// running", or the failure with its report, a copy of the report and a task made of its line;
// each status line ends with the site's log. Drawn again whenever the preview changes.
class PreviewRow final : public QWidget {
    Q_OBJECT

public:
    PreviewRow(const HugoSite& site, PostsController& posts, PanelState& state,
               QWidget* parent = nullptr);

    // The status line's tooltip: the address to open (with an empty line after it), the
    // command, and when the run started, saying whether the command is the site's own.
    static QString tooltip(const std::optional<QUrl>& url, const QString& command,
                           const std::optional<QDateTime>& started, bool own,
                           const QLocale& locale = QLocale());
    // The texts shown now, in order, for tests and screen readers.
    QStringList texts() const;

private:
    void rebuild();
    void fill(QVBoxLayout& column, const std::optional<PreviewServer::State>& state,
              const std::optional<QUrl>& url, const std::optional<HugoReport>& report,
              const std::optional<QStringList>& errors, const QString& key);
    QWidget* line(QWidget* content);
    QString tooltipNow(const std::optional<QUrl>& url) const;

    HugoSite m_site;
    PostsController& m_posts;
    QPointer<PanelState> m_state;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QString m_shown;  // what was drawn, so a change of another site redraws nothing
};

}  // namespace quorlen

/*
 * Draws a site's preview status as one body widget that is thrown away and built again when what
 * it shows changes. PreviewServer's changed signal runs rebuild(), which reads state, address,
 * report and rebuild errors, compares them as one text with the last drawing, and lets fill()
 * build the branch for the state. fill() puts each status through line(), which adds the log
 * button. Both parent their widgets to m_body, so it has to exist before they run. Button handlers
 * outlive the call that made them and therefore hold copies and guarded pointers, not references.
 */
#include "Preview/PreviewRow.h"

#include "Cards/IconButton.h"
#include "Cards/LinkButton.h"
#include "Cards/PathLink.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Posts/SiteDetails.h"
#include "Preview/BrokenBuild.h"
#include "Preview/CopyLink.h"
#include "Preview/FadingSymbol.h"
#include "Preview/HugoErrorDetails.h"
#include "Preview/PreviewStyled.h"
#include "Sites/HugoServer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The 7-point mark before a status line: a ring, or a dot of a colour.
class StatusDot final : public QWidget {
public:
    StatusDot(Palette::Name colour, bool ring, QWidget* parent)
        : QWidget(parent), m_colour(colour), m_ring(ring)
    {
        const int side = Metrics::scaled(7, 13);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QColor colour = chromeColor(*this, m_colour);
        if (m_ring) {
            // The pen is centred on the outline, so half of it, 0.75, would fall outside the
            // widget; pulling each side in by that much keeps the ring whole. On a side of 7 the
            // ellipse is 5.5 wide and the ring's outer edge measures 7.
            const qreal pen = 1.5;
            painter.setPen(QPen(colour, pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(rect()));
        }
    }

private:
    Palette::Name m_colour;
    bool m_ring;
};

// Plain text is the default, so that marks in the words show as typed. With rich set the caller
// must pass text that is already escaped, as PreviewStyled::html() returns it.
QLabel* text(const QString& shown, Palette::Name colour, QWidget* parent, bool rich = false)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
    label->setText(shown);
    label->setFont(Typeface::sized(12));
    label->setWordWrap(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, colour));
    label->setPalette(colours);
    return label;
}

// The word serves only the comparison in rebuild() and is not shown; each state needs its own, or
// a change between two of them might not redraw.
QString stateWord(const std::optional<PreviewServer::State>& state)
{
    if (!state) return u"none"_s;
    switch (*state) {
        case PreviewServer::State::starting:
            return u"starting"_s;
        case PreviewServer::State::running:
            return u"running"_s;
        case PreviewServer::State::missing:
            return u"missing"_s;
        case PreviewServer::State::failed:
            return u"failed"_s;
    }
    return {};
}

}  // namespace

QString PreviewRow::tooltip(const std::optional<QUrl>& url, const QString& command,
                            const std::optional<QDateTime>& started, bool own,
                            const QLocale& locale)
{
    QStringList lines;
    if (url) lines << u"Open "_s + url->toString(QUrl::FullyEncoded) << QString();
    lines << command;
    if (started) {
        // With a start at 14:05 in a 24-hour locale this reads started at 14:05. An own command
        // puts its words before it; otherwise the first letter is cut off and set again as a
        // capital, giving Started at 14:05.
        const QString at =
            u"started at "_s + locale.toString(started->time(), QLocale::ShortFormat);
        lines << (own ? u"Own command · "_s + at : u"S"_s + at.mid(1));
    }
    return lines.join(u'\n');
}

PreviewRow::PreviewRow(const HugoSite& site, PostsController& posts, PanelState& state,
                       QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_state(&state)
{
    setObjectName(u"previewRow"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&posts.preview(), &PreviewServer::changed, this, &PreviewRow::rebuild);
    rebuild();
}

// A recorded run gives its own command and start time; without one the tooltip falls back to the
// command the controller names for the site, and has no start line.
QString PreviewRow::tooltipNow(const std::optional<QUrl>& url) const
{
    const auto run = m_posts.preview().run(m_posts.previewKey(m_site));
    return tooltip(url, run ? run->command : m_posts.previewCommand(m_site),
                   run ? std::optional<QDateTime>(run->started) : std::nullopt,
                   m_posts.ownPreviewCommand(m_site));
}

// Takes over content, gives it the spare width and puts the log button at the end of the row,
// centred on its height.
QWidget* PreviewRow::line(QWidget* content)
{
    auto* row = new QWidget(m_body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Metrics::scaled(6, 13));
    content->setParent(row);
    layout->addWidget(content, 1);
    QPointer<PostsController> posts(&m_posts);
    auto* log = new IconButton(
        u"doc.text"_s, u"Show Log"_s,
        [posts, name = m_site.name] {
            if (posts) posts->preview().showLog(name);
        },
        row);
    layout->addWidget(log, 0, Qt::AlignVCenter);
    return row;
}

void PreviewRow::rebuild()
{
    PreviewServer& preview = m_posts.preview();
    const QString key = m_posts.previewKey(m_site);
    const auto state = preview.state(key);
    const auto url = preview.address(key);
    const auto report = preview.report(key);
    const auto errors = preview.rebuildErrors(key);
    // Whatever fill() draws from has to show up in this text, since a change it does not carry
    // redraws nothing. A running server without an address, report or errors gives the word
    // running followed by three line feeds.
    const QString shown = stateWord(state) + u'\n' + (url ? url->toString() : QString()) + u'\n' +
                          (report ? report->line() : QString()) + u'\n' +
                          (errors ? errors->join(u'\n') : QString());
    if (m_body && shown == m_shown) return;
    m_shown = shown;
    // The body takes its children with it and leaves m_column on its own; on the first call it is
    // null, which delete accepts.
    delete m_body;
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(4, 13));
    fill(*column, state, url, report, errors, key);
    // Shown whole, at once, rather than piece by piece on the next turn.
    m_column->addWidget(m_body);
    m_body->show();
}

void PreviewRow::fill(QVBoxLayout& into, const std::optional<PreviewServer::State>& state,
                      const std::optional<QUrl>& url, const std::optional<HugoReport>& report,
                      const std::optional<QStringList>& errors, const QString& key)
{
    QVBoxLayout* column = &into;

    const auto lead = [this](QWidget* mark, QLabel* words) {
        auto* content = new QWidget(m_body);
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Metrics::scaled(6, 13));
        mark->setParent(content);
        words->setParent(content);
        // Top alignment keeps the mark beside the first line when the words wrap.
        layout->addWidget(mark, 0, Qt::AlignTop);
        layout->addWidget(words, 1);
        return content;
    };

    // No state means no run to describe, so the tooltip names the command a start would use.
    if (!state) {
        auto* words = text(u"Not running"_s, Palette::Name::faint, m_body);
        QWidget* content = lead(new StatusDot(Palette::Name::faint, true, m_body), words);
        content->setToolTip(u"Runs "_s + m_posts.previewCommand(m_site));
        column->addWidget(line(content));
        return;
    }
    if (*state == PreviewServer::State::starting) {
        auto* words = text(u"Starting…"_s, Palette::Name::text, m_body);
        auto* mark = new FadingSymbol(u"circle.fill"_s, 7, Palette::Name::sage, 1.0, m_body);
        QWidget* content = lead(mark, words);
        content->setToolTip(tooltipNow(std::nullopt));
        column->addWidget(line(content));
        return;
    }
    if (*state == PreviewServer::State::running) {
        auto* content = new QWidget(m_body);
        auto* layout = new QHBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Metrics::scaled(6, 13));
        layout->addWidget(new StatusDot(Palette::Name::sage, false, content), 0, Qt::AlignVCenter);
        // The link shows the host alone and leaves the full address to its tooltip; without an
        // address a plain word stands in its place.
        if (url) {
            const QUrl page = HugoServer::pageURL(*url, m_site.baseURL, u"");
            QPointer<PostsController> posts(&m_posts);
            layout->addWidget(new PathLink(
                                  SiteDetails::host(page), tooltipNow(page), false,
                                  [posts, page] {
                                      if (posts) posts->openLink(page);
                                  },
                                  content),
                              1);
        } else {
            layout->addWidget(text(u"Running"_s, Palette::Name::text, content), 1);
        }
        column->addWidget(line(content));
        // A change that broke the build leaves the server running, so its errors sit below the
        // running line.
        if (errors && !errors->isEmpty()) column->addWidget(new BrokenBuild(*errors, key, m_body));
        return;
    }

    // Missing or failed: the line, the report's body and what can be done with it.
    if (!report) {
        column->addWidget(
            line(lead(new StatusDot(Palette::Name::terracotta, false, m_body),
                      text(u"Preview couldn't start"_s, Palette::Name::terracotta, m_body))));
        return;
    }
    auto* words =
        text(PreviewStyled::html(report->line()), Palette::Name::terracotta, m_body, true);
    words->setAccessibleName(report->plainLine());
    column->addWidget(line(lead(new StatusDot(Palette::Name::terracotta, false, m_body), words)));

    QPointer<PostsController> posts(&m_posts);
    HugoErrorDetails::Actions actions;
    actions.showLog = [posts, name = m_site.name] {
        if (posts) posts->preview().showLog(name);
    };
    actions.showSettings = [panel = m_state, ref = m_site.ref] {
        if (panel) panel->showSiteSettings(ref);
    };
    actions.openPage = [posts, site = m_site](const HugoReport::Page& page) {
        if (posts) posts->openReportPage(site, page);
    };
    actions.openURL = [posts](const QUrl& page) {
        if (posts) posts->openLink(page);
    };
    column->addSpacing(Metrics::scaled(2, 13));
    column->addWidget(new HugoErrorDetails(*report, std::move(actions), true, m_body));

    auto* links = new QWidget(m_body);
    auto* row = new QHBoxLayout(links);
    row->setContentsMargins(0, Metrics::scaled(2, 13), 0, 0);
    row->setSpacing(Metrics::scaled(14, 13));
    // The report text is put together here, when the row is drawn, with the time of the failure in
    // the user's locale.
    row->addWidget(new CopyLink(
        report->copyText(QLocale().toString(report->date.time(), QLocale::ShortFormat)),
        u"Copy a report with the site, command, Hugo version and errors"_s, links));
    // The report belongs to rebuild() and is gone by the time of a click, so the plain line is
    // copied into the handler.
    row->addWidget(new LinkButton(
        u"Add as Task"_s, u"Open a new task with this line. Nothing is written until you add it."_s,
        false,
        [posts, site = m_site, line = report->plainLine()] {
            if (posts) posts->setErrorTask(site, line);
        },
        links));
    row->addStretch(1);
    column->addWidget(links);
}

// Walks the labels under the body, leaving out empty ones; before the first drawing the list is
// empty. The failure line comes back as the HTML its label was given, not as the plain line.
QStringList PreviewRow::texts() const
{
    QStringList found;
    if (!m_body) return found;
    for (const QLabel* label : m_body->findChildren<QLabel*>())
        if (!label->text().isEmpty()) found << label->text();
    return found;
}

}  // namespace quorlen

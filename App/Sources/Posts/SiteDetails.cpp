/*
 * Lays out a folding block for one site: a header row with a gear, and a grid of labelled links
 * that the constructor fills once from its own copy of the site. Afterwards the fold, the header's
 * description and the lit mark are what change. A click on the header only writes the new fold to
 * the panel state; the state's change signal then runs followFold, which turns the chevron and
 * shows or hides the rows. A request for server details takes the same path through takeRequest.
 */
#include "Posts/SiteDetails.h"

#include "Cards/IconButton.h"
#include "Cards/PathLink.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/PlatformWording.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Preview/PreviewRow.h"
#include "Projects/FoldChevron.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The header row: the chevron and "Site info", clickable over its whole width.
class InfoHeader final : public Clickable {
public:
    // The chevron is handed back through the reference, so the block that owns the header can turn
    // it while the header itself only lights it on hover. It is a child of the header and is
    // deleted with it.
    InfoHeader(FoldChevron*& chevron, QWidget* parent) : Clickable(parent, Form::view)
    {
        setObjectName(u"siteInfoHeader"_s);
        setAccessibleName(u"Site info"_s);
        setMinimumHeight(Metrics::scaled(24));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Metrics::itemGap());
        chevron = new FoldChevron(12, 1.8, this);
        m_chevron = chevron;
        row->addWidget(chevron, 0, Qt::AlignVCenter);
        auto* title = new QLabel(u"Site info"_s, this);
        title->setFont(Typeface::sized(12));
        // Presses and hovering over the title go through to the header, so the whole row acts as
        // one button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title, 1, Qt::AlignVCenter);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void hoverChanged() override { m_chevron->setLit(hovering()); }

private:
    FoldChevron* m_chevron;
};

// The oak dot before the live address.
class LiveDot final : public QWidget {
public:
    explicit LiveDot(QWidget* parent) : QWidget(parent) { setFixedSize(7, 7); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::oak(Look::of(palette(), false)));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The faint colour is taken from the parent's palette, so the parent needs its look before the
// label is made. The result stays a QLabel because rowLabels finds the labels by that type.
QLabel* label(const QString& text, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(u"siteInfoLabel"_s);
    made->setFont(Typeface::sized(11));
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText, Palette::faint(Look::of(parent->palette(), false)));
    made->setPalette(colours);
    return made;
}

}  // namespace

std::optional<QString> SiteDetails::ownContent(const HugoSite& site)
{
    // Slashes are stripped before comparing, so "/content/" on a Hugo site becomes "content" and
    // gives nothing, while the same folder on a Hexo site is returned as "content". Inner slashes
    // stay: "/posts/en/" gives "posts/en".
    QString folder = site.contentDir;
    while (folder.startsWith(u'/')) folder.remove(0, 1);
    while (folder.endsWith(u'/')) folder.chop(1);
    const QString usual = site.system == SiteSystem::hugo   ? u"content"_s
                          : site.system == SiteSystem::hexo ? u"source"_s
                                                            : QString();
    // For the other systems the usual folder is empty, so whatever is left after stripping is
    // returned.
    if (folder.isEmpty() || folder == usual) return std::nullopt;
    return folder;
}

QString SiteDetails::host(const QUrl& url)
{
    const QString name = url.host(QUrl::FullyEncoded);
    if (name.isEmpty()) return url.toString();
    QString text = name;
    // QUrl gives -1 when the address names no port, so a scheme's default port is not added.
    if (url.port() != -1) text += u':' + QString::number(url.port());
    QString path = url.path(QUrl::FullyDecoded);
    if (path.isEmpty() || path == u"/"_s) return text;
    if (path.endsWith(u'/')) path.chop(1);
    return text + path;
}

// The site is copied, but the controller and the panel state are kept by reference and have to
// outlive the block.
SiteDetails::SiteDetails(const HugoSite& site, PostsController& posts, PanelState& state,
                         QWidget* parent)
    : QWidget(parent), m_site(site), m_posts(posts), m_state(state)
{
    setObjectName(u"siteDetails"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::scaled(12), 0, Metrics::scaled(12), Metrics::scaled(8));
    column->setSpacing(Metrics::itemGap());

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(Metrics::itemGap());
    // This call also sets m_chevron through the reference parameter; followFold uses both
    // pointers, so the header has to exist before it first runs.
    m_header = new InfoHeader(m_chevron, this);
    top->addWidget(m_header, 1);
    QPointer<PanelState> panel(&state);
    m_gear = new IconButton(
        u"gearshape"_s, u"Site Settings"_s,
        [panel, ref = site.ref] {
            if (panel) panel->showSiteSettings(ref);
        },
        this);
    m_gear->setObjectName(u"siteSettingsButton"_s);
    top->addWidget(m_gear, 0, Qt::AlignVCenter);
    column->addLayout(top);
    // The click doesn't touch the rows itself. The fold is kept by site in the panel state, and
    // followFold shows it from there.
    connect(m_header, &QAbstractButton::clicked, this,
            [this] { m_state.setInfoOpen(m_site.ref, true, !isOpen()); });

    m_rows = new QWidget(this);
    m_rows->setObjectName(u"siteInfoRows"_s);
    m_grid = new QGridLayout(m_rows);
    m_grid->setContentsMargins(Metrics::scaled(20), 0, 0, 0);
    m_grid->setHorizontalSpacing(Metrics::scaled(10));
    m_grid->setVerticalSpacing(Metrics::scaled(6));
    m_grid->setColumnStretch(1, 1);
    column->addWidget(m_rows);

    const PostsController::System& system = posts.system();
    const QString folderPath = posts.library().folder(site.ref);
    const QUrl folder = QUrl::fromLocalFile(folderPath);
    // Makes a click handler for one address. The handler carries its own copies of the function
    // and the address, since it runs long after this constructor has returned, and does nothing
    // when the system offers no reveal function.
    const auto reveal = [reveal = system.reveal](const QUrl& url) {
        return [reveal, url] {
            if (reveal) reveal(url);
        };
    };
    int row = 0;
    // Each call takes the next grid row, so the order of the calls is the order on screen and a
    // skipped row leaves no gap: without a configuration file, the content folder or whatever
    // comes next takes row 1.
    const auto add = [&](const QString& name, QWidget* value) {
        m_grid->addWidget(label(name, m_rows), row, 0, Qt::AlignLeft | Qt::AlignTop);
        m_grid->addWidget(value, row, 1, Qt::AlignLeft | Qt::AlignTop);
        ++row;
    };
    add(u"Folder"_s, new PathLink(posts.shownPath(folderPath), PlatformWording::showInFolder(),
                                  true, reveal(folder), m_rows));
    if (site.configFile) {
        QPointer<PostsController> controller(&posts);
        // The file is opened by its path from the root, not from the site: "blog" and "hugo.toml"
        // give "blog/hugo.toml". A site at the root itself has an empty path and uses the bare
        // name, which avoids a leading slash.
        const QString inSite =
            site.ref.path.isEmpty() ? *site.configFile : site.ref.path + u'/' + *site.configFile;
        add(u"Config"_s, new PathLink(
                             *site.configFile, u"Open "_s + *site.configFile, true,
                             [controller, file = RootPath{site.ref.root, inSite}] {
                                 if (controller) controller->openFile(file);
                             },
                             m_rows));
    }
    if (const auto content = ownContent(site))
        add(u"Content"_s,
            new PathLink(*content + u'/', PlatformWording::showInFolder(), true,
                         reveal(QUrl::fromLocalFile(folderPath + u'/' + *content)), m_rows));
    if (site.baseURL) {
        // A grid cell holds one widget, so the dot and the link are wrapped together.
        auto* live = new QWidget(m_rows);
        auto* line = new QHBoxLayout(live);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Metrics::scaled(6));
        line->addWidget(new LiveDot(live), 0, Qt::AlignVCenter);
        line->addWidget(
            new PathLink(
                host(*site.baseURL), u"Open "_s + site.baseURL->toString(QUrl::FullyEncoded), false,
                [open = system.openURL, url = *site.baseURL] {
                    if (open) open(url, true);
                },
                live),
            1);
        add(u"Live"_s, live);
    }
    // For a plain Markdown blog m_preview stays null, and callers of previewRow have to expect
    // that.
    if (site.system != SiteSystem::markdown) {
        m_preview = new PreviewRow(site, posts, state, m_rows);
        add(u"Preview"_s, m_preview);
    }

    connect(&state, &PanelState::foldedSiteInfoChanged, this, &SiteDetails::followFold);
    connect(&state, &PanelState::serverDetailsAskChanged, this, &SiteDetails::takeRequest);
    // The signal reports later changes only, so the fold already in the state is applied here by
    // hand.
    followFold();
    // A request made before the block showed is answered as it first shows.
    QTimer::singleShot(0, this, &SiteDetails::takeRequest);
}

bool SiteDetails::isOpen() const
{
    // The state lists the folded sites, so a site it has never heard of starts open.
    return !m_state.foldedSiteInfo().contains(m_site.ref);
}

void SiteDetails::followFold()
{
    const bool open = isOpen();
    m_chevron->setOpen(open);
    m_rows->setVisible(open);
    m_header->setAccessibleDescription(open ? u"Folds the site's details"_s
                                            : u"Shows the site's details"_s);
}

void SiteDetails::takeRequest()
{
    // The pending request is checked first, so takeServerDetails is asked only while there is one.
    // When it answers no for this site, the block stays as it is.
    if (!m_state.serverDetailsAsk() || !m_state.takeServerDetails(m_site.ref)) return;
    m_state.setInfoOpen(m_site.ref, true, true);
    // The mark lasts 150 ms. A second request within that time doesn't extend it: with requests at
    // 0 and 100 ms, the first timer clears it at 150 ms.
    m_lit = true;
    QPointer<SiteDetails> self(this);
    QTimer::singleShot(150, this, [self] {
        if (self) self->m_lit = false;
    });
}

QStringList SiteDetails::rowLabels() const
{
    QStringList labels;
    // A folded block shows no rows, so the list is empty even though the grid is still filled.
    if (!isOpen()) return labels;
    // Names are read from column 0 only. A Hugo site with a configuration file, the usual content
    // folder and a live address gives Folder, Config, Live, Preview.
    for (int at = 0; at < m_grid->rowCount(); ++at)
        if (QLayoutItem* item = m_grid->itemAtPosition(at, 0))
            if (auto* shown = qobject_cast<QLabel*>(item->widget())) labels << shown->text();
    return labels;
}

}  // namespace quorlen

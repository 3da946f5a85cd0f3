/*
 * Builds the settings window on first request and keeps its visible page in step with the
 * navigation state. The window holds a sidebar and a stack with one page per pane plus one for
 * search results. Requests to go somewhere change m_nav, whose changed signal runs select(), and
 * select() finds the page by its object name. The hooks supply the pane contents, the sites and
 * the outside actions.
 */
#include "Settings/SettingsWindow.h"

#include "Settings/PlaceholderPane.h"
#include "Settings/SettingsLayout.h"
#include "Settings/SettingsPane.h"
#include "Settings/SettingsPanelWindow.h"
#include "Settings/SettingsSearchResults.h"
#include "Settings/SettingsSidebar.h"
#include "Settings/SettingsType.h"
#include "Welcome/AboutStripe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Shares one set of object names with the panes' raw values, so no pane may be called "search".
const QString searchPage = u"search"_s;

}  // namespace

SettingsWindow::SettingsWindow(Hooks hooks, std::unique_ptr<QSettings> settings, QObject* parent)
    : QObject(parent), m_hooks(std::move(hooks)), m_settings(std::move(settings))
{
    // Connected before there is a window: until build() has made the pages, select() returns at
    // once, and build() ends by calling it itself.
    connect(&m_nav, &SettingsNav::changed, this, &SettingsWindow::select);
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::makeWindow(std::optional<SettingsTab> pane)
{
    // The place is set before build(), so a new window comes up on the wanted pane straight away.
    if (pane) m_nav.open(*pane, std::nullopt, std::nullopt, m_window == nullptr);
    if (!m_window) build();
    m_hooks.retryUnavailable();
}

void SettingsWindow::show(std::optional<SettingsTab> pane)
{
    makeWindow(pane);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    // No control has the keyboard at first: the window's own keys answer.
    m_window->setFocus(Qt::OtherFocusReason);
}

void SettingsWindow::showSite(const RootPath& site)
{
    // The window has to exist and be on the Sites pane first; the second step then goes into the
    // one site.
    show(SettingsTab::hugoSites);
    m_nav.open(SettingsTab::hugoSites, site, std::nullopt, false);
}

// Gives a title only to the page the user is on, and only inside a site or folder. A site no
// longer in the list falls through to no title.
std::optional<QString> SettingsWindow::pageTitle(SettingsTab tab) const
{
    const SettingsNav::Place& place = m_nav.current();
    if (place.pane != tab) return std::nullopt;
    if (tab == SettingsTab::hugoSites && place.site) {
        for (const HugoSite& site : m_hooks.sites())
            if (site.ref == *place.site) return site.name;
    }
    if (tab == SettingsTab::folders && place.folder && m_hooks.folderName(*place.folder))
        return u"Folder"_s;
    return std::nullopt;
}

std::vector<SettingsEntry> SettingsWindow::siteEntries(SettingsTab tab) const
{
    std::vector<SettingsEntry> entries;
    if (tab != SettingsTab::hugoSites) return entries;
    // Read from the hook on each call, so the entries follow the sites as they are now.
    for (const HugoSite& site : m_hooks.sites())
        entries.push_back(SettingsEntry{site.name, u"Site settings"_s, QString(), site.ref, {}});
    return entries;
}

void SettingsWindow::build()
{
    m_window = std::make_unique<SettingsPanelWindow>(*m_settings);
    m_window->undo = [this] { m_hooks.undo(); };
    m_window->back = [this] { m_nav.back(); };
    m_window->forward = [this] { m_nav.forward(); };
    // The sidebar is created further down; the lambda reads m_sidebar when it runs, not here.
    m_window->search = [this] { m_sidebar->focusSearch(); };

    auto* column = new QVBoxLayout(m_window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AboutStripe(16, 24, m_window.get()));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_sidebar = new SettingsSidebar(m_nav, m_window.get());
    row->addWidget(m_sidebar);
    m_pages = new QStackedWidget(m_window.get());
    row->addWidget(m_pages, 1);
    column->addLayout(row, 1);

    // Every page is built once, with the window, and lives as long as it.
    for (const SettingsTab tab : SettingsTabs::shown()) {
        QWidget* content = m_hooks.view(tab);
        if (!content) content = new PlaceholderPane(tab);
        auto* pane = new SettingsPane(
            SettingsTabs::title(tab), m_nav, [this, tab] { return pageTitle(tab); }, content,
            m_pages);
        // This name is the key by which page() finds the pane and select() compares it.
        pane->setObjectName(SettingsTabs::rawValue(tab));
        m_pages->addWidget(pane);
    }
    m_results =
        new SettingsSearchResults(m_nav, [this](SettingsTab tab) { return siteEntries(tab); });
    auto* search = new SettingsPane(
        u"Search"_s, m_nav, [] { return std::optional<QString>(); }, m_results, m_pages);
    search->setObjectName(searchPage);
    m_pages->addWidget(search);

    const SettingsLayout layout{SettingsType::base()};
    const int sidebarHeight = m_sidebar->sizeHint().height();
    m_window->setMinimumSize(int(layout.minimumWidth()), sidebarHeight + 16);
    // Without a restored frame the window takes the default size and is centred in the primary
    // screen's available area: 800 by 600 in 1920 by 1040 lands at 560, 220. With no screen it is
    // only resized.
    if (!m_window->restoreFrame()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const std::optional<double> visible =
            screen ? std::optional<double>(screen->availableGeometry().height()) : std::nullopt;
        const QSize size(int(layout.minimumWidth()),
                         int(layout.defaultHeight(visible, sidebarHeight)));
        m_window->resize(size);
        if (screen) {
            QRect frame(QPoint(), size);
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    // Clearing the name keeps select() from returning early as if the page were already shown. The
    // hook comes last, so it gets a finished window.
    m_shown.clear();
    select();
    m_hooks.windowMade(*m_window);
}

QString SettingsWindow::currentPage() const
{
    return m_pages ? m_pages->currentWidget()->objectName() : QString();
}

SettingsPane* SettingsWindow::page(const QString& id) const
{
    // Only direct children are searched, since a widget deeper inside a page may carry the same
    // object name.
    return m_pages ? m_pages->findChild<SettingsPane*>(id, Qt::FindDirectChildrenOnly) : nullptr;
}

void SettingsWindow::select()
{
    if (!m_pages) return;
    const QString wanted =
        m_nav.searching() ? searchPage : SettingsTabs::rawValue(m_nav.current().pane);
    // Moves within one pane, such as into a site, stop here and so don't reset its view.
    if (wanted == m_shown) return;
    SettingsPane* pane = page(wanted);
    if (!pane) return;
    // Recorded only once the page is found, so a name without a page is looked up again on the
    // next change.
    m_shown = wanted;
    // A page becoming current starts from its top.
    pane->resetView();
    m_pages->setCurrentWidget(pane);
}

}  // namespace quorlen

/*
 * Shows one of two faces in a stacked layout: the shared settings with the list of sites, or the
 * page of a single site. refresh() chooses between them from the navigation's current place and
 * the sites the hook returns, and it runs on navigation and library signals alike. A site's page
 * is made on demand and dropped when the navigation leaves it. The shared controls are bound to
 * the preferences once, in the constructor, and showFold() follows one of those preferences
 * separately.
 */
#include "Settings/HugoSitesSettings.h"

#include "Model/Library.h"
#include "Model/PreferenceKeys.h"
#include "Settings/NotSitesFold.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsForm.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsNav.h"
#include "Settings/SettingsPane.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SiteRow.h"
#include "Settings/SurfaceRows.h"

#include <QComboBox>
#include <QStackedLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace K = PreferenceKeys;

HugoSitesSettings::HugoSitesSettings(Library& library, Preferences& preferences, SettingsNav& nav,
                                     Hooks hooks, QWidget* parent)
    : QWidget(parent),
      m_library(library),
      m_preferences(preferences),
      m_nav(nav),
      m_hooks(std::move(hooks))
{
    setObjectName(u"sitesSettings"_s);
    m_faces = new QStackedLayout(this);
    m_list = new SettingsForm(SettingsTab::hugoSites, this);
    m_faces->addWidget(m_list);

    SettingsGroup* posts =
        m_list->addGroup(u"Posts"_s, u"Which sites list their posts on the Posts tab."_s);
    auto* postsSwitch =
        new SettingsSwitch(u"Show posts for sites"_s, u"Off, show each site from the Posts tab."_s);
    postsSwitch->setObjectName(u"postsForSites"_s);
    PreferenceBinding::bind(*postsSwitch, m_preferences, K::postsForSites);
    posts->addRow(postsSwitch);

    SettingsGroup* preview = m_list->addGroup(
        u"Preview"_s, u"Seeing a post as it will look, served by the site's own tools."_s);
    auto* opening = new QComboBox;
    opening->setObjectName(u"previewOpening"_s);
    PreferenceBinding::bind(
        *opening, m_preferences, K::previewOpening,
        std::vector<std::pair<QString, Preferences::PreviewOpening>>{
            {u"Open the site in the background"_s, Preferences::PreviewOpening::background},
            {u"Open the site in front"_s, Preferences::PreviewOpening::front},
            {u"Don't open it"_s, Preferences::PreviewOpening::never},
        });
    preview->addRow(new SettingsRow(
        u"When Preview starts"_s, u"Preview on a post always opens its page in front."_s, opening));

    m_micrositesGroup =
        m_list->addGroup(u"Sites inside projects"_s,
                         u"A docs/ site or blog inside a project, as a project of its own."_s);
    auto* microsites = new SettingsSwitch(u"Treat sites inside a project as projects"_s);
    microsites->setObjectName(u"micrositesAreProjects"_s);
    PreferenceBinding::bind(*microsites, m_preferences, K::micrositesAreProjects);
    m_micrositesGroup->addRow(microsites);
    connect(&m_preferences, &Preferences::micrositesAreProjectsChanged, this,
            &HugoSitesSettings::showFold);
    // The signal reports later changes alone, so the state at opening is drawn by this call.
    showFold();

    m_siteGroup = m_list->addGroup(
        u"Site settings"_s, u"Each site's new posts, images, draft note, and Preview command."_s);
    m_siteGroup->setObjectName(u"siteSettings"_s);

    connect(&m_nav, &SettingsNav::changed, this, &HugoSitesSettings::refresh);
    connect(&m_library, &Library::snapshotChanged, this, &HugoSitesSettings::refresh);
    connect(&m_library, &Library::fullChanged, this, &HugoSitesSettings::refresh);
    // Comes last because refresh() works on the stack, the list and the site group, which must all
    // exist by then.
    refresh();
}

void HugoSitesSettings::showFold()
{
    const bool on = m_preferences.micrositesAreProjects();
    // Comparing the setting with whether a fold exists makes a repeated call harmless: a second
    // fold is never added and a missing one never removed.
    if (on && !m_fold) {
        // Drawn afresh each time the setting comes on: closed, nothing selected.
        m_fold = new NotSitesFold(m_preferences, m_nav);
        m_micrositesGroup->addRow(m_fold);
    } else if (!on && m_fold) {
        // Gone at once, so it no longer answers the search's word.
        m_micrositesGroup->rows()->removeRow(m_fold);
        // Cleared so that fold() answers null while the setting is off and the next switch-on
        // makes a new fold.
        m_fold = nullptr;
    }
}

void HugoSitesSettings::refresh()
{
    // `shown` points into this local list, so the list has to stay unchanged until the page has
    // been made from it.
    const std::vector<HugoSite> sites = m_hooks.sites();
    const SettingsNav::Place& place = m_nav.current();
    const HugoSite* shown = nullptr;
    // A place that names a site no longer in the list leaves `shown` null, and the pane falls back
    // to the list below.
    if (place.pane == SettingsTab::hugoSites && place.site)
        for (const HugoSite& site : sites)
            if (site.ref == *place.site) shown = &site;
    if (shown) {
        // The same site keeps its page and what its fields hold.
        if (!m_page || m_page->site().ref != shown->ref) {
            // The old page leaves the stack now but is deleted once control is back in the event
            // loop, so a handler of the page that is still running can finish.
            if (m_page) {
                m_faces->removeWidget(m_page);
                m_page->deleteLater();
            }
            m_page = new SiteSection(*shown, m_preferences, &m_library, m_hooks.site, this);
            m_faces->addWidget(m_page);
        }
        showFace(m_page);
        return;
    }
    if (m_page) {
        m_faces->removeWidget(m_page);
        m_page->deleteLater();
        m_page = nullptr;
    }
    showFace(m_list);
    rebuildSites();
}

void HugoSitesSettings::showFace(QWidget* face)
{
    // refresh() comes here after library signals too; returning for an unchanged face keeps the
    // scroll position and the keyboard focus where the user left them. Further down, the Ignored
    // size policy makes the stack leave the hidden face out when it works out its height.
    if (m_faces->currentWidget() == face) return;
    // The pane is as tall as the face it shows, not as its tallest face.
    for (int i = 0; i < m_faces->count(); ++i)
        m_faces->widget(i)->setSizePolicy(QSizePolicy::Preferred, m_faces->widget(i) == face
                                                                      ? QSizePolicy::Preferred
                                                                      : QSizePolicy::Ignored);
    m_faces->setCurrentWidget(face);
    // Another page starts from its top, with no field taking the keyboard by itself.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* pane = qobject_cast<SettingsPane*>(up)) {
            pane->resetView();
            break;
        }
    if (QWidget* top = window(); top && top->isVisible()) top->setFocus(Qt::OtherFocusReason);
}

void HugoSitesSettings::rebuildSites()
{
    const std::vector<HugoSite> sites = m_hooks.sites();
    QStringList parts;
    for (const HugoSite& site : sites)
        parts << site.ref.root << site.ref.path << site.name << toRaw(site.system);
    // Root, path, name and system of the sites, in order, form the key that tells whether the rows
    // are out of date. The separator character keeps neighbouring fields apart: "a" and "bc" give
    // a different key from "ab" and "c".
    const QString key = parts.join(QChar(0x1F));
    // An equal key keeps the present rows. With no rows yet the run goes on even if the key is
    // equal, so that an empty list still reaches the line that hides the group.
    if (key == m_sitesKey && !m_siteGroup->rows()->rows().empty()) return;
    m_sitesKey = key;
    // The row list is read again on each pass because removing a row changes it.
    while (!m_siteGroup->rows()->rows().empty())
        m_siteGroup->rows()->removeRow(m_siteGroup->rows()->rows().back());
    for (const HugoSite& site : sites) {
        auto* row = new SiteRow(site);
        // The click comes long after this loop, so the row's handler keeps its own copy of the
        // reference.
        const RootPath ref = site.ref;
        connect(row, &SiteRow::clicked, this,
                [this, ref] { m_nav.open(SettingsTab::hugoSites, ref, std::nullopt, false); });
        m_siteGroup->addRow(row);
    }
    // With no sites the section is left out.
    m_siteGroup->setVisible(!sites.empty());
}

}  // namespace quorlen

#pragma once

#include "Settings/SiteSection.h"
#include "Sites/HugoSite.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QStackedLayout;

namespace quorlen {

class Library;
class NotSitesFold;
class Preferences;
class SettingsForm;
class SettingsGroup;
class SettingsNav;

// The Sites pane: the settings every site shares and the list of detected sites, or, while the
// settings navigation names a site that is still listed, that site's page. Every control writes
// the preferences at once; the pane never writes the user's files.
class HugoSitesSettings final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The sites the panel lists, in its order.
        std::function<std::vector<HugoSite>()> sites = [] { return std::vector<HugoSite>{}; };
        SiteSection::Hooks site;
    };

    HugoSitesSettings(Library& library, Preferences& preferences, SettingsNav& nav, Hooks hooks,
                      QWidget* parent = nullptr);

    // The page of the site the navigation names, while it is shown.
    SiteSection* sitePage() const { return m_page; }
    // The fold, while "Treat sites inside a project as projects" is on.
    NotSitesFold* fold() const { return m_fold; }
    SettingsGroup* siteList() const { return m_siteGroup; }

private:
    void refresh();
    void rebuildSites();
    void showFace(QWidget* face);
    void showFold();

    Library& m_library;
    Preferences& m_preferences;
    SettingsNav& m_nav;
    Hooks m_hooks;
    QStackedLayout* m_faces;
    SettingsForm* m_list;
    SettingsGroup* m_micrositesGroup = nullptr;
    NotSitesFold* m_fold = nullptr;
    SettingsGroup* m_siteGroup = nullptr;
    QString m_sitesKey;
    SiteSection* m_page = nullptr;
};

}  // namespace quorlen

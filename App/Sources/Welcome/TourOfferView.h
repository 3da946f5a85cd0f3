#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QUrl;

namespace quorlen {

class Library;
class Tour;
class WelcomeFlow;

// The count step's offer of the tour project: a dashed card that explains it, picks the chosen
// folder it goes into and adds it; once added, one line that says where; after "Not Now",
// nothing. The offer's state lives in the flow, so it survives going back and forth.
class TourOfferView final : public QWidget {
    Q_OBJECT
public:
    // `sites`: the found folders hold a site whose posts are shown; `hugo`: every such site is
    // a Hugo one. `rootFor` finds the watched folder of a chosen one.
    TourOfferView(WelcomeFlow& flow, Tour& tour,
                  std::function<std::optional<QString>(const QUrl&)> rootFor, bool sites, bool hugo,
                  QWidget* parent = nullptr);

    // The explanation of the card.
    static QString explanation(bool sites, bool hugo);
    // The menu's label for a tour folder.
    static QString menuLabel(const std::optional<QUrl>& folder);
    // The line shown once the tour was added.
    static QString addedLine(const std::optional<QUrl>& folder);

    // Writes the tour into the chosen folder; nothing happens while that folder is not watched.
    void addTour();

private:
    WelcomeFlow& m_flow;
    Tour& m_tour;
    std::function<std::optional<QString>(const QUrl&)> m_rootFor;
    bool m_sites;
    bool m_hugo;
};

}  // namespace quorlen

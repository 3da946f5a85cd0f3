#pragma once

#include "Paths/RootPath.h"
#include "Settings/SettingsTab.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The settings window's browser-like history of places (a pane, one site's page of the Sites
// pane, one watched folder's page of the Folders pane) and its search text. Searching is a
// state of the text, never a place: Back ends it, Forward waits, and any opening ends it.
// `changed` is told only when something really changed.
class SettingsNav final : public QObject {
    Q_OBJECT
public:
    struct Place {
        SettingsTab pane = SettingsTab::general;
        std::optional<RootPath> site;
        std::optional<QString> folder;

        bool operator==(const Place&) const = default;
    };

    explicit SettingsNav(QObject* parent = nullptr);

    const std::vector<Place>& history() const { return m_history; }
    int at() const { return m_at; }
    const Place& current() const { return m_history[size_t(m_at)]; }
    const QString& query() const { return m_query; }
    void setQuery(const QString& query);
    const std::optional<QString>& unfold() const { return m_unfold; }
    void setUnfold(std::optional<QString> unfold);
    // Whether the query holds anything but spaces and tabs.
    bool searching() const;
    // The query without the spaces and tabs at its ends.
    static QString trimmed(const QString& query);

    // Ends any search and goes to the place; `replacing` makes it the whole history. Opening
    // the current place again adds nothing.
    void open(SettingsTab pane, std::optional<RootPath> site = std::nullopt,
              std::optional<QString> folder = std::nullopt, bool replacing = false);
    void back();
    void forward();
    bool canGoBack() const;
    bool canGoForward() const;
    // Puts the place in the current place's slot.
    void swap(const Place& place);
    // From a page inside a pane to the pane's top level: steps back when that top is the
    // place before, else puts the top in the page's slot.
    void leavePage();

signals:
    void changed();
    void unfoldChanged();

private:
    std::vector<Place> m_history;
    int m_at = 0;
    QString m_query;
    std::optional<QString> m_unfold;
};

}  // namespace quorlen

#pragma once

#include "Settings/SettingsSearch.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorlen {

class SettingsNav;

// The Search page's content: the count and one row per entry the search text finds, or the
// line that says nothing matches. Choosing a row opens its place and hands on its unfold.
class SettingsSearchResults final : public QWidget {
    Q_OBJECT
public:
    SettingsSearchResults(SettingsNav& nav, SettingsSearch::Extra extra, QWidget* parent = nullptr);

    QString headerText() const;
    QString noMatchText() const;
    // The rows' buttons, in order.
    QList<QWidget*> rows() const;
    // Rebuilds from the current search text.
    void refresh();

private:
    SettingsNav& m_nav;
    SettingsSearch::Extra m_extra;
    QString m_shownQuery;
    QLabel* m_header;
    QWidget* m_list;
    QVBoxLayout* m_rows;
    QWidget* m_none;
    QLabel* m_noMatch;
};

}  // namespace quorlen

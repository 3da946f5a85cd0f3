#pragma once

#include "Panel/FilterChoice.h"
#include "Panel/PanelState.h"

#include <QWidget>

#include <vector>

namespace quorlen {

class SearchField;

// The rounded strip under the header: a search button, the current tab's filter choices and a
// close button that first widens the tab back to everything and then hides the bar. While a
// search is open, and on a view without choices, the whole strip is the search field. The
// choices are computed from the state every time, so the bar never keeps a selection.
class FilterBar final : public QWidget {
    Q_OBJECT

public:
    using Groups = std::vector<std::vector<FilterChoice>>;

    explicit FilterBar(PanelState& state, QWidget* parent = nullptr);

    // The choices of the state's current tab, in groups.
    static Groups groups(PanelState& state);
    // The search field's placeholder for the state's view.
    static QString prompt(const PanelState& state);

    SearchField* searchField() const { return m_field; }
    QWidget* closeButton() const { return m_close; }
    QWidget* searchButton() const { return m_search; }
    // The row shown now: the one with the chosen names, or the symbols alone.
    QWidget* namedRow() const { return m_named; }
    QWidget* symbolRow() const { return m_symbols; }
    // What the close button does.
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void fitRows();
    QWidget* row(const Groups& groups, bool namesOn);

    PanelState& m_state;
    QWidget* m_content = nullptr;
    SearchField* m_field = nullptr;
    QWidget* m_search = nullptr;
    QWidget* m_named = nullptr;
    QWidget* m_symbols = nullptr;
    QWidget* m_close = nullptr;
};

}  // namespace quorlen

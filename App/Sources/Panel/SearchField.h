#pragma once

#include "Panel/PanelState.h"

#include <QWidget>

class QLineEdit;

namespace quorlen {

class SearchButton;

// The field the current tab is searched from. It edits the state's `typed` (the state carries
// it over into `query` after the typing delay), ends the search on Escape, and keeps its
// keyboard focus equal to `searchFocused` in both directions. Standing `alone` (a view without
// filter choices) its button hides the bar instead of clearing the search.
class SearchField final : public QWidget {
    Q_OBJECT

public:
    SearchField(PanelState& state, const QString& prompt, bool alone, QWidget* parent = nullptr);

    // The help of a button that hides the filter bar: "Hide the filter bar (Ctrl+F shows it)".
    static QString hideBarHelp();

    QLineEdit* edit() const { return m_edit; }
    QWidget* clearButton() const;
    bool alone() const { return m_alone; }
    QString prompt() const;

    // What the clear button does.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusChanged(bool focused);
    void followState();

    PanelState& m_state;
    bool m_alone;
    QLineEdit* m_edit = nullptr;
    QWidget* m_clear = nullptr;
};

}  // namespace quorlen

#pragma once

#include <QWidget>

class QToolButton;

namespace quorlen {

class SettingsNav;

// The back and forward arrows of a settings pane's header. Back ends a running search or
// steps one place back; Forward steps forward, and waits while a search runs.
class BackForward final : public QWidget {
    Q_OBJECT
public:
    explicit BackForward(SettingsNav& nav, QWidget* parent = nullptr);

    QToolButton* backButton() const { return m_back; }
    QToolButton* forwardButton() const { return m_forward; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    SettingsNav& m_nav;
    QToolButton* m_back;
    QToolButton* m_forward;
};

}  // namespace quorlen

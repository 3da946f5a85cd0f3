#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorlen {

// The close and float-or-dock buttons at the left of the header. The window has no title bar,
// so the app draws them: coloured while the panel has the keyboard or the pointer is over
// them, grey discs otherwise. Close hides the panel; the second button floats or docks it, in
// its full-height form when Alt (the Option key) is held.
class WindowButtons final : public QWidget {
    Q_OBJECT

public:
    WindowButtons(std::function<void()> hide, std::function<void(bool fullHeight)> floatOrDock,
                  QWidget* parent = nullptr);

    // The float-or-dock button's tooltip and label follow the panel's flags.
    void update(bool floating, bool docks);
    static QString zoomText(bool floating, bool docks);

    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* zoomButton() const { return m_zoom; }
    // Whether the real buttons show rather than the grey discs.
    bool lit() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* m_close = nullptr;
    QAbstractButton* m_zoom = nullptr;
    bool m_hovering = false;
    QPointer<QWidget> m_watched;
};

}  // namespace quorlen

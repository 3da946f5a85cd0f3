#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quorlen {

// The one look of the settings window, applied to a whole widget tree: the body font is the
// system font at 14 on the settings scale, buttons, fields and pickers are at the large control
// size, the accent of controls and selections is the sage tint, and text comes in three levels
// (primary, secondary, tertiary) of the app's own colours. Scrolling containers keep no
// background of their own, so the window's shows through. The style follows a change of the
// application's palette (light or dark) and reaches controls added after it was applied the
// next time the tree is shown.
class SettingsStyle final : public QObject {
    Q_OBJECT
public:
    enum class Level { primary, secondary, tertiary };

    // Styles `root` and everything inside it, and keeps doing so for as long as it lives.
    static SettingsStyle* apply(QWidget& root);
    // The style applied to `widget` or to one of its ancestors, if any.
    static SettingsStyle* of(const QWidget& widget);

    // Draws the widget's text at `level`, now and after every change of appearance.
    static void setLevel(QWidget& widget, Level level);
    static Level level(const QWidget& widget);

    // The height of a large control, on the settings scale.
    static int controlHeight();
    // The body font: the system font at 14 on the settings scale.
    static QFont bodyFont();

    // Styles the tree again (also done on show and on a change of palette).
    void restyle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SettingsStyle(QWidget& root);

    QWidget& m_root;
    // The window the tree was last shown in.
    QPointer<QWidget> m_window;
    bool m_restyling = false;
};

}  // namespace quorlen

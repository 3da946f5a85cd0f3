#pragma once

#include "Panel/Palette.h"

#include <QLabel>

namespace quorlen {

// A line of the welcome window: its size and weight on the welcome's scale, one of the
// palette's colours (followed when the appearance changes), monospaced where a path is shown,
// and either wrapping or kept on one line with its middle cut.
class WelcomeLabel final : public QLabel {
    Q_OBJECT
public:
    struct Style {
        double points = 14;
        QFont::Weight weight = QFont::Normal;
        Palette::Name colour = Palette::Name::text;
        bool mono = false;
        bool wrap = true;  // false: one line, cut in the middle when too long
        double opacity = 1;
    };

    WelcomeLabel(const QString& text, Style style, QWidget* parent = nullptr);

    // The whole text, also while the shown one is cut.
    const QString& fullText() const { return m_full; }
    void setFullText(const QString& text);
    // Rich text with strong runs: "**Tip** more" shows "Tip" in semibold.
    void setStrongText(const QString& markdown);
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void recolour();
    void elide();

    Style m_style;
    QString m_full;
    bool m_recolouring = false;
};

}  // namespace quorlen

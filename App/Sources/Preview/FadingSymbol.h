#pragma once

#include "Panel/Palette.h"
#include "Preview/FadeView.h"

#include <QWidget>

#include <optional>

namespace quorlen {

// A symbol that breathes with a period, or holds still without one, or when the desktop asks
// for reduced motion. It takes no clicks (they go to what lies under it) and is left out by
// screen readers: it only shows what its host already says.
class FadingSymbol final : public QWidget {
    Q_OBJECT

public:
    FadingSymbol(const QString& name, int size, Palette::Name colour, std::optional<double> period,
                 QWidget* parent = nullptr);

    void configure(const QString& name, int size, Palette::Name colour,
                   std::optional<double> period);
    const FadeView& fade() const { return m_fade; }
    const QString& name() const { return m_name; }
    Palette::Name colour() const { return m_colour; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<double> wanted() const;

    QString m_name;
    int m_size;
    Palette::Name m_colour;
    std::optional<double> m_period;
    FadeView m_fade;
};

}  // namespace quorlen

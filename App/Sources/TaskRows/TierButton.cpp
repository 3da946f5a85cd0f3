/*
 * Draws one priority button whose look depends on the `on` given at construction and, while off,
 * on the pointer being over it. A click puts the checked state back and then runs the action, so
 * the button does not show a new priority by itself. `sizeHint()` adds `kReach` above and below
 * the drawn height and `drawn()` takes it off again, so the two must change together.
 */
#include "TaskRows/TierButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Rows/TagChip.h"
#include "Settings/SettingsType.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kInset`: written at the standard body size and scaled where used (`Metrics`).
constexpr int kInset = 6;

int drawnHeight()
{
    return int(std::lround(SettingsType::scaled(17)));
}

}  // namespace

TierButton::TierButton(Priority priority, bool on, std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_priority(priority), m_on(on)
{
    setText(QStringLiteral("p%1").arg(priority.toRaw()));
    setFont(Typeface::sized(12, QFont::Medium));
    setAccessibleRole(QAccessible::CheckBox);
    setCheckable(true);
    setChecked(on);  // the selected trait for assistive tools
    setToolTip(
        (on ? QStringLiteral("Clear #p%1") : QStringLiteral("Set #p%1")).arg(priority.toRaw()));
    setAccessibleName(QStringLiteral("#p%1").arg(priority.toRaw()));
    // The state comes from the file, never from the click: undo what checking did.
    connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        // Qt flips a checkable button before it emits `clicked`, so an off button arrives here
        // checked. It is put back before the action runs.
        setChecked(m_on);
        if (action) action();
    });
}

QRect TierButton::drawn() const
{
    return rect().adjusted(0, kReach, 0, -kReach);
}

QColor TierButton::textColour() const
{
    const Look look = chromeLook(*this);
    // While on, the chip's colour is used and hovering changes nothing.
    if (m_on) return TagChip::colours(TagRole(m_priority), false, RowColours::of(look)).first;
    return Palette::color(hovering() ? Palette::Name::text : Palette::Name::faint, look);
}

QSize TierButton::sizeHint() const
{
    // At scale 1 this is the text width plus 12, by 17 + 8 = 25 high, of which `drawn()` keeps the
    // middle 17. The reach itself is not scaled.
    return {QFontMetrics(font()).horizontalAdvance(text()) + 2 * Metrics::scaled(kInset),
            drawnHeight() + 2 * kReach};
}

void TierButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const QRectF box = QRectF(drawn());
    if (m_on) {
        const auto [colour, chip] =
            TagChip::colours(TagRole(m_priority), false, RowColours::of(look));
        QPainterPath shape;
        shape.addRoundedRect(box, Metrics::chipRadius(), Metrics::chipRadius());
        painter.fillPath(shape, chip.fill);
    } else {
        QPainterPath border;
        // A pen 1 wide straddles its path, so the path sits half a pixel inside the box to keep
        // the whole stroke within it. The radius shrinks by the same half to keep the corners
        // concentric with the filled form's.
        border.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), Metrics::chipRadius() - 0.5,
                              Metrics::chipRadius() - 0.5);
        painter.strokePath(border, QPen(Palette::overlay(look), 1));
    }
    painter.setPen(textColour());
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, text());
}

}  // namespace quorlen

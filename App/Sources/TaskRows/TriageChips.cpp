/*
 * Lays out one chip for each triage choice and reports clicks without changing what is shown. The
 * picked and recommended choices are fixed at construction, so showing another pick takes a new
 * set of chips. The constructor and `chip()` walk the choices in the same order, which is what
 * ties a place in the array to its choice.
 */
#include "TaskRows/TriageChips.h"

#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

// One chip: its choice's name on a rounded rectangle, coloured by whether it is on,
// recommended or neither.
class TriageChip final : public Clickable {
public:
    TriageChip(TriageChoice choice, bool on, bool recommended, std::function<void()> action,
               QWidget* parent)
        : Clickable(parent), m_choice(choice), m_on(on), m_recommended(recommended)
    {
        setText(title(choice));
        setFont(Typeface::sized(12, QFont::Medium));
        setAccessibleRole(QAccessible::CheckBox);
        setCheckable(true);
        setChecked(on);
        if (on)
            setToolTip(text() + QStringLiteral(": picked. Click to take it back"));
        else if (recommended)
            setToolTip(text() + QStringLiteral(", recommended"));
        else
            setToolTip(text());
        connect(this, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
            // Qt has already flipped the check by the time `clicked` comes, so it is set back to
            // the given state before the action runs.
            setChecked(m_on);  // the owner decides; the chip shows what it is given
            if (action) action();
        });
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Leaves 10 on each side of the text and 4 above and below, but no less than 24 either
        // way: a text 40 wide gives 60, while one 2 wide gives 24 rather than 22.
        return {std::max(24, metrics.horizontalAdvance(text()) + 20),
                std::max(24, metrics.height() + 8)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Look look = chromeLook(*this);
        const bool drop = m_choice == TriageChoice::drop;
        // Drop is tinted with the plain text colour, so picking it does not look like the accent
        // of the other choices.
        const QColor tint = drop ? Palette::text(look) : Palette::sage(look);
        QColor textColour = Palette::dim(look);
        std::optional<QColor> fill;
        std::optional<QColor> border = Palette::overlay(look);
        // The order matters: picked wins over recommended, and recommended over hovering, so the
        // pointer changes the text colour of a plain chip alone.
        if (m_on) {
            textColour = tint;
            if (drop) {
                fill = Palette::overlay(look);
            } else {
                QColor tinted = tint;
                // Scales the tint's own alpha instead of replacing it, so an opaque tint ends at
                // 0.14.
                tinted.setAlphaF(float(tinted.alphaF() * 0.14));
                fill = tinted;
            }
            // A picked chip is told by its fill and has no outline.
            border.reset();
        } else if (m_recommended) {
            textColour = Palette::sage(look);
            border = Palette::sage(look);
        } else if (hovering()) {
            textColour = Palette::text(look);
        }
        // Half a pixel in, so that the outline, 1 wide and centred on the path, is not clipped at
        // the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath shape;
        shape.addRoundedRect(box, Metrics::chipRadius(), Metrics::chipRadius());
        if (fill) painter.fillPath(shape, *fill);
        if (border) painter.strokePath(shape, QPen(*border, 1));
        painter.setPen(textColour);
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    TriageChoice m_choice;
    bool m_on;
    bool m_recommended;
};

}  // namespace

TriageChips::TriageChips(std::optional<TriageChoice> picked,
                         std::optional<TriageChoice> recommended, Pick pick, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Metrics::scaled(6));
    size_t index = 0;
    for (const TriageChoice choice : allCases<TriageChoice>()) {
        const bool on = picked == choice;
        // A pick hides the recommendation: with Later recommended and Plan picked, Plan is filled
        // and Later is drawn plain.
        const bool marked = !picked && recommended == choice;
        auto* chip = new TriageChip(
            choice, on, marked,
            [pick, choice] {
                if (pick) pick(choice);
            },
            this);
        // The array holds three chips, so a choice added to the enum needs a larger array here.
        m_chips[index++] = chip;
        layout->addWidget(chip);
    }
    // Takes up the spare width, which keeps the chips together at the leading edge.
    layout->addStretch(1);
}

QAbstractButton* TriageChips::chip(TriageChoice choice) const
{
    size_t index = 0;
    for (const TriageChoice each : allCases<TriageChoice>()) {
        if (each == choice) return m_chips[index];
        ++index;
    }
    // Reached when the value is not among the listed choices, so callers must allow for null.
    return nullptr;
}

}  // namespace quorlen

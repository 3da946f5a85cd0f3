#pragma once

#include "Clipboard/LinkDetector.h"
#include "Clipboard/PreviewTextLayout.h"
#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <QFont>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

// A copy's text as its preview shows it, with live web and mail links: a link is drawn in the
// link colour, underlined while the pointer rests on it, shows the pointing hand and opens when
// clicked. The text cannot be edited or selected; a click anywhere else on it runs the owner's
// action. Tab brings the keyboard here (a click never takes it): Space and Return then run the
// action, and Right and Left step through the links, underlining one for Return to open. The
// text sits `insetX` from the sides and `insetY` from the top and bottom, and the view is as
// high as its text needs for its width.
class PreviewText final : public Clickable {
    Q_OBJECT

public:
    static constexpr int insetX = 12;
    static constexpr int insetY = 10;

    // What the owner shows, given again each time it redraws.
    struct Value {
        QString text;
        QFont font;
        Palette::Name colour = Palette::Name::text;
        Palette::Name link = Palette::Name::sage;
        QString help;  // the tooltip
        std::function<void()> click = [] {};
    };
    // Opens a link through the app's opener.
    using Open = std::function<void(const QUrl&)>;
    // A link and the characters it covers.
    struct Found {
        QUrl url;
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Found&) const = default;
    };
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Range&) const = default;
    };

    explicit PreviewText(Open open, QWidget* parent = nullptr);
    ~PreviewText() override;

    // Takes the owner's new value. The click action and tooltip always follow it; the text is
    // only replaced, and the hover state only cleared, when the text, font or colours differ.
    void setValue(Value value);
    const Value& value() const { return m_value; }
    const LinkDetector::Links& links() const { return *m_links; }

    // The size for a proposed width: that width, and the text's height laid out in the width
    // less the insets (at least 1) plus the insets; none without a finite width.
    std::optional<QSize> sizeThatFits(std::optional<qreal> width) const;
    // The width the text was last laid out in.
    qreal containerWidth() const { return m_layout->width(); }
    // The link under a point of the view; none beside a line's end, between lines or in the
    // insets.
    std::optional<Found> link(QPointF point) const;
    // Where the character at `index` is drawn in the view.
    std::optional<QRectF> characterBox(qsizetype index) const;
    // The link that carries the hover underline now.
    std::optional<Range> hovered() const { return m_hovered; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void hover(QPointF point);
    void underline(std::optional<Range> range);
    void pressed();
    // Moves the keyboard's link by `step` links; past either end no link is chosen.
    void stepLink(int step);

    Open m_open;
    Value m_value;
    std::shared_ptr<const LinkDetector::Links> m_links;
    // Laid out again for each width asked, from const size queries too.
    std::unique_ptr<PreviewTextLayout> m_layout;
    std::optional<Range> m_hovered;
    bool m_given = false;
    // The link the keyboard chose, as a position in `m_links`.
    std::optional<std::size_t> m_keyed;
};

}  // namespace quorlen

#pragma once

#include <QAbstractButton>

#include <optional>

namespace quorlen {

// A settings toggle drawn as a switch: its label (and an optional caption under it, smaller, in
// the secondary colour) on the left and the switch on the right, tinted when on. A click
// anywhere on the row or Space while it has the keyboard flips it; assistive technologies see a
// check box named by its label.
class SettingsSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SettingsSwitch(const QString& label, std::optional<QString> caption = std::nullopt,
                            QWidget* parent = nullptr);

    std::optional<QString> caption() const { return m_caption; }
    void setCaption(std::optional<QString> caption);
    // Draws the switch alone, for a row that shows the label itself; the label still names it.
    void setLabelHidden(bool hidden);
    bool labelHidden() const { return m_labelHidden; }
    // Where the switch itself is drawn.
    QRect switchRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QSize switchSize() const;
    int textWidth(int width) const;
    QFont captionFont() const;
    QRect labelRect(int width) const;
    QRect captionRect(int width) const;

    std::optional<QString> m_caption;
    bool m_labelHidden = false;
};

}  // namespace quorlen

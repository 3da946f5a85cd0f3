#pragma once

#include <QWidget>

namespace quorlen {

class GrowingField;

// The edit card's standard field: a growing field on a rounded overlay, with a sage border
// while it has the focus and an amber one while it warns.
class CardField : public QWidget {
public:
    explicit CardField(QWidget* parent = nullptr);

    GrowingField& field() const { return *m_field; }
    void setWarns(bool warns);
    bool warns() const { return m_warns; }
    bool focused() const { return m_focused; }
    // The border drawn now: none, or its colour's palette name and opacity.
    bool bordered() const { return m_focused || m_warns; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int minimumHeight() const;

    GrowingField* m_field;
    bool m_warns = false;
    bool m_focused = false;
};

}  // namespace quorlen

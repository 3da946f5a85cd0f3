#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// One offered answer of a question on the question card: its title on one line, sage and
// tinted while chosen, with a sage border on the recommended choice whether chosen or not.
class QuestionCardChip final : public Clickable {
    Q_OBJECT

public:
    QuestionCardChip(QString title, bool on, bool recommended, std::function<void()> action,
                     QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    bool isOn() const { return m_on; }
    bool isRecommended() const { return m_recommended; }
    void setOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }
    void describeState(QAccessible::State& state) const override;

private:
    QString m_title;
    bool m_on;
    bool m_recommended;
};

}  // namespace quorlen

#pragma once

#include "Panel/Clickable.h"
#include "Panel/Palette.h"

#include <functional>

namespace quorlen {

// The note button beside a question's answers: a pencil, tinted while the note has text,
// opening the note editor on a click.
class QuestionCardPencil final : public Clickable {
    Q_OBJECT

public:
    QuestionCardPencil(QString note, std::function<void()> open, QWidget* parent = nullptr);

    const QString& note() const { return m_note; }
    void setNote(QString note);
    Palette::Name tone() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    void named();

    QString m_note;
};

}  // namespace quorlen

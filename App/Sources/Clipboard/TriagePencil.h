#pragma once

#include "Panel/Clickable.h"

namespace quorlen {

// The pencil after a triage item's chips that opens its note editor: filled and in the text
// colour while the item carries a note, which is then its tooltip.
class TriagePencil final : public Clickable {
    Q_OBJECT

public:
    TriagePencil(const QString& note, std::function<void()> open, QWidget* parent = nullptr);

    // A note of only spaces and tabs is no note.
    static bool present(const QString& note);
    static QString help(const QString& note);
    static QString spoken(const QString& note);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }

private:
    QString m_note;
};

}  // namespace quorlen

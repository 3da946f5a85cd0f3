#pragma once

#include <QLineEdit>

#include <functional>

namespace quorlen {

// The open note editor of a triage item: a plain one-line field on an overlay fill. Return
// gives the keyboard back; `left` runs when the keyboard leaves the field for another control
// of the window (not when the window itself loses it).
class TriageNoteField final : public QLineEdit {
    Q_OBJECT

public:
    TriageNoteField(const QString& note, std::function<void()> left, QWidget* parent = nullptr);

    // Runs nothing more when the keyboard leaves.
    void forget() { m_left = nullptr; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void()> m_left;
};

}  // namespace quorlen

#pragma once

#include <QPointer>
#include <QToolButton>

class QFrame;

namespace quorlen {

// The small "More about this" button at the end of a row's label: a click opens a popup with
// the explanation, a second click or a click elsewhere closes it.
class InfoButton final : public QToolButton {
    Q_OBJECT
public:
    explicit InfoButton(const QString& text, QWidget* parent = nullptr);
    ~InfoButton() override;

    bool showing() const;
    QFrame* popup() const { return m_popup; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void toggle();

    QString m_text;
    QPointer<QFrame> m_popup;
};

}  // namespace quorlen

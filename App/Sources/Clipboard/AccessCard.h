#pragma once

#include <QWidget>

class QLabel;

namespace quorlen {

class ChoiceRow;
class ClipboardController;

// The card that explains why the tab can't list copies by itself: the system denies the app the
// clipboard, or asks each time it is read. The asking card goes once the user answers it.
class AccessCard final : public QWidget {
    Q_OBJECT

public:
    AccessCard(ClipboardController& clipboard, bool denied, QWidget* parent = nullptr);

    static QString sentence(bool denied);
    QString text() const;
    ChoiceRow* choices() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text;
    ChoiceRow* m_row;
    bool m_denied;
};

}  // namespace quorlen

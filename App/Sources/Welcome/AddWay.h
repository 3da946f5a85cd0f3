#pragma once

#include <QAbstractButton>

namespace quorlen {

// A large tile of the folders step that opens the folder picker: a symbol in a tinted square,
// a title and a line under it. The whole tile takes the click; its outline turns sage while the
// pointer is over it.
class AddWay final : public QAbstractButton {
    Q_OBJECT
public:
    AddWay(const QString& symbol, const QString& title, const QString& detail,
           QWidget* parent = nullptr);

    const QString& detail() const { return m_detail; }
    bool hovering() const { return m_hovering; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QFont titleFont() const;
    QFont detailFont() const;
    int square() const;

    QString m_symbol;
    QString m_detail;
    bool m_hovering = false;
};

}  // namespace quorlen

#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>

class QWidget;

namespace quorlen {

class GroupRows;

// Reports one row's frame, in the coordinates of the form it lies in, to that form's rows: when
// the frame is first known and on every move or resize of the row or of anything between it
// and the form; a row hidden (or inside something hidden) and a row gone take their frame
// away. Outside any form it measures nothing. Lives as a child of its row.
class GroupRowProbe final : public QObject {
    Q_OBJECT
public:
    explicit GroupRowProbe(QWidget& row);
    ~GroupRowProbe() override;

    const QUuid& id() const { return m_id; }
    // Measures the row now.
    void report();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();
    void detach();

    QWidget& m_row;
    QUuid m_id = QUuid::createUuid();
    QPointer<GroupRows> m_rows;
    QPointer<QWidget> m_form;
    std::vector<QPointer<QWidget>> m_watched;
};

}  // namespace quorlen

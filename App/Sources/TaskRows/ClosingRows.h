#pragma once

#include "Snapshot/IndexedItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace quorlen {

class TimerSource;
class Tween;

// What stays drawn while it closes: the rows of a plan's phase, or its finished phases, as they
// stood when the user folded them. Their height falls from whole to nothing under the list
// spring, and the entry goes when the spring is done. The task lists are built again while
// that runs, so the entries live here, by key, not in the views that draw them.
class ClosingRows final : public QObject {
    Q_OBJECT

public:
    // The closing under `key` of the lists of `owner` (the controller they come from), or
    // null when nothing closes there.
    static ClosingRows* find(const QString& key, const QObject* owner);
    // Starts a closing under `key` (one already running there goes); it draws `rows`.
    static ClosingRows* start(const QString& key, const QObject* owner,
                              std::vector<IndexedItem> rows, TimerSource& timers);
    // Ends every closing at once.
    static void finishAll();

    ~ClosingRows() override;

    const std::vector<IndexedItem>& rows() const { return m_rows; }
    // How much of the rows' height still shows: 1 at the start, 0 at the end.
    double fraction() const { return m_fraction; }

signals:
    void fractionChanged(double fraction);

private:
    ClosingRows(QString key, const QObject* owner, std::vector<IndexedItem> rows,
                TimerSource& timers);

    QString m_key;
    QPointer<const QObject> m_owner;
    std::vector<IndexedItem> m_rows;
    double m_fraction = 1;
    std::unique_ptr<Tween> m_tween;
};

}  // namespace quorlen

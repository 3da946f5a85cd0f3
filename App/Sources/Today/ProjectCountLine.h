#pragma once

#include "Snapshot/IndexedItem.h"

#include <QWidget>

namespace quorlen {

class TasksFocus;

// A focus's open-task count and file count, with a small bar of its done tasks over all of
// them: "4 open in 2 files".
class ProjectCountLine final : public QWidget {
    Q_OBJECT

public:
    ProjectCountLine(const IndexedItem& item, const TasksFocus& focus, QWidget* parent = nullptr);

    // "N open", and " in F file"/" files" when the file count is 1 or more.
    static QString text(qsizetype open, qint64 files);

    QString shownText() const { return m_text; }
    qsizetype done() const { return m_done; }
    qsizetype total() const { return m_total; }
    bool showsBar() const { return m_total > 0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    qsizetype m_done = 0;
    qsizetype m_total = 0;
};

}  // namespace quorlen

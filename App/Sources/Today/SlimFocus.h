#pragma once

#include "Model/Anchor.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

class TaskIntents;
class TasksCompletion;
class TasksDetail;

// One focus, compactly: its box on the left, then its title and one secondary line. The kind
// of focus (its file-focus facts) decides the title and the line; on request the title opens
// the focus in its editor.
class SlimFocus final : public QWidget {
    Q_OBJECT

public:
    using MakeBox = std::function<QWidget*(QWidget* parent)>;

    // Where opening the focus lands.
    struct Target {
        RootPath file;
        std::optional<qsizetype> line;  // counted from 1
        std::optional<Anchor> anchor;

        bool operator==(const Target&) const = default;
    };

    SlimFocus(const IndexedItem& item, const TasksCompletion& completion, TasksDetail& detail,
              TaskIntents& intents, bool dim, std::optional<int> lines, bool opensFile,
              const MakeBox& box, QWidget* parent = nullptr);

    // The secondary line of a focus.
    // The detail reads the prose under a focused heading.
    static QString text(const IndexedItem& item, TasksDetail& detail);
    // The same, given the prose around a section focus.
    static QString text(const IndexedItem& item, const QString& prose);
    static Target target(const IndexedItem& item);

    QWidget* titleView() const { return m_title; }
    // The secondary line; none when it does not show.
    QWidget* secondView() const { return m_second; }
    QString secondText() const { return m_secondText; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();

    IndexedItem m_item;
    TaskIntents& m_intents;
    QWidget* m_title = nullptr;
    QWidget* m_second = nullptr;
    QString m_secondText;
    bool m_opensFile = false;
};

}  // namespace quorlen

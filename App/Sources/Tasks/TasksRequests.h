#pragma once

#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QObject>
#include <QString>

#include <optional>

namespace quorlen {

// What the Tasks side asks of the rest of the app: open a file, fill the clipboard, show a
// scope or a project page, close the detail, beep. Rows and the controller call these; whoever
// builds the controller connects the signals once. A request nobody listens to goes nowhere,
// except a copy, which then fills the system clipboard.
class TasksRequests final : public QObject {
    Q_OBJECT

public:
    explicit TasksRequests(QObject* parent = nullptr) : QObject(parent) {}

    // Opens a file at a line (counted from 1) in its editor.
    void open(const RootPath& file, std::optional<qsizetype> line = std::nullopt,
              const std::optional<Anchor>& anchor = std::nullopt)
    {
        emit openRequested(file, line, anchor);
    }
    // Replaces the clipboard's contents with one plain text.
    void copy(const QString& text);
    // Shows a scope of the panel by its name.
    void showScope(const QString& scope) { emit showScopeRequested(scope); }
    void showPage(const RootPath& project) { emit showPageRequested(project); }
    void closeDetail() { emit closeDetailRequested(); }
    void beep() { emit beepRequested(); }

signals:
    void openRequested(const RootPath& file, std::optional<qsizetype> line,
                       const std::optional<Anchor>& anchor);
    void copyRequested(const QString& text);
    void showScopeRequested(const QString& scope);
    void showPageRequested(const RootPath& project);
    void closeDetailRequested();
    void beepRequested();
};

}  // namespace quorlen

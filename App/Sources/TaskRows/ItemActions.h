#pragma once

#include "Model/Anchor.h"
#include "Mutations/Mutation.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TaskList/TaskListKey.h"
#include "TaskRows/SnoozeContext.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// Everything the item menu, the open-with menu and the refusal line ask of the rest of the
// app. The widgets keep no task state: each entry reads or calls exactly one of these. The app
// answers them from the Tasks controller and the opener; tests answer them with a fake.
class ItemActions {
public:
    // An application that can open a file: its entry file and the name a user knows it by.
    struct App {
        QUrl url;
        QString name;
        bool operator==(const App&) const = default;
    };

    virtual ~ItemActions() = default;

    // Reading.
    virtual std::optional<QString> snoozeTitle(const IndexedItem& item) const = 0;
    virtual std::optional<QString> asideTitle(const IndexedItem& item) const = 0;
    virtual std::optional<QUrl> url(const RootPath& file) const = 0;
    virtual SnoozeContext snoozeContext() const = 0;
    // The applications that open the file, its default first.
    virtual std::vector<App> apps(const QUrl& file) = 0;
    // Whether a refusal's candidate lines can still be retried.
    virtual bool canRetry() const = 0;

    // Acting; none waits for a result.
    virtual void write(const QString& title, const IndexedItem& item, const Mutation& mutation) = 0;
    virtual void toggle(const IndexedItem& item) = 0;
    virtual void focus(const IndexedItem& item, const std::optional<IndexedItem>& behind) = 0;
    virtual void unfocus(const IndexedItem& item) = 0;
    virtual void unsnooze(const IndexedItem& item) = 0;
    virtual void pickSnoozeDate(const TaskListKey& key) = 0;
    // Opens a file in its editor, at a line counted from 1 when given.
    virtual void open(const RootPath& file, std::optional<qsizetype> line,
                      const std::optional<Anchor>& anchor) = 0;
    virtual void showInFileManager(const QUrl& file) = 0;
    virtual void openWith(const QUrl& file, const QUrl& app) = 0;
    virtual void copy(const QString& text, const std::optional<RootPath>& project) = 0;
    // Takes the retry of the shown refusal, leaving none behind; empty when there is none.
    virtual std::function<void(qsizetype line)> takeRetry() = 0;
    // Clears the shown refusal and its retry.
    virtual void cancelPicker() = 0;
};

}  // namespace quorlen

/*
 * Implements the menus' actions with nothing behind them. Questions are answered from public
 * fields, whatever item or file is asked about, so a test sets those fields before it builds a
 * menu. Commands carry nothing out: they append a line of text to calls, and write also keeps its
 * mutation in written. A test then compares both lists with what choosing an entry should have
 * caused.
 */
#pragma once

#include "TaskRows/ItemActions.h"

#include <QStringList>

#include <utility>

namespace quorlen::support {

// Answers the menus' questions with what the test set, and records every call as one line.
class FakeItemActions final : public ItemActions {
public:
    std::optional<QString> snooze = QStringLiteral("Snooze");
    std::optional<QString> aside;
    std::optional<QUrl> fileURL = QUrl::fromLocalFile(QStringLiteral("/notes/todo.md"));
    // The moment is fixed at 9:00 UTC on 5 March 2025, so tests can expect 6 March 2025 when they
    // snooze until tomorrow.
    SnoozeContext context{SnoozeLength::oneDay,
                          QDateTime(QDate(2025, 3, 5), QTime(9, 0), QTimeZone::utc()), Calendar(),
                          [](const SnoozeDay& day) { return day.description(); }};
    std::vector<App> installed;
    std::function<void(qsizetype)> retry;
    QStringList calls;
    // Filled by write alone, so it can be shorter than calls: a focus between two writes leaves
    // three calls and two mutations.
    std::vector<Mutation> written;

    std::optional<QString> snoozeTitle(const IndexedItem&) const override { return snooze; }
    std::optional<QString> asideTitle(const IndexedItem&) const override { return aside; }
    std::optional<QUrl> url(const RootPath&) const override { return fileURL; }
    SnoozeContext snoozeContext() const override { return context; }
    std::vector<App> apps(const QUrl&) override { return installed; }
    bool canRetry() const override { return bool(retry); }

    void write(const QString& title, const IndexedItem&, const Mutation& mutation) override
    {
        calls << QStringLiteral("write ") + title;
        written.push_back(mutation);
    }
    void toggle(const IndexedItem&) override { calls << QStringLiteral("toggle"); }
    void focus(const IndexedItem&, const std::optional<IndexedItem>& behind) override
    {
        // The line names only the item behind, not the one being focused.
        calls << QStringLiteral("focus behind ") +
                     (behind ? behind->item.text : QStringLiteral("none"));
    }
    void unfocus(const IndexedItem&) override { calls << QStringLiteral("unfocus"); }
    void unsnooze(const IndexedItem&) override { calls << QStringLiteral("unsnooze"); }
    void pickSnoozeDate(const TaskListKey&) override { calls << QStringLiteral("pick date"); }
    void open(const RootPath& file, std::optional<qsizetype> line,
              const std::optional<Anchor>& anchor) override
    {
        // The arg overload with several strings fills every place in one pass, so a percent sign
        // in the path is not taken for a place.
        calls << QStringLiteral("open %1 line %2%3")
                     .arg(file.path, line ? QString::number(*line) : QStringLiteral("none"),
                          anchor ? QStringLiteral(" anchored") : QString());
    }
    void showInFileManager(const QUrl& file) override
    {
        calls << QStringLiteral("show ") + file.toLocalFile();
    }
    void openWith(const QUrl& file, const QUrl& app) override
    {
        calls << QStringLiteral("open %1 with %2").arg(file.toLocalFile(), app.toLocalFile());
    }
    void copy(const QString& text, const std::optional<RootPath>&) override
    {
        calls << QStringLiteral("copy ") + text;
    }
    // Hands the callback out once: the exchange empties the field, so canRetry answers false until
    // a test sets it again.
    std::function<void(qsizetype)> takeRetry() override { return std::exchange(retry, {}); }
    void cancelPicker() override { calls << QStringLiteral("cancel picker"); }
};

}  // namespace quorlen::support

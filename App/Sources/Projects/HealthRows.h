#pragma once

#include "Model/FriendlyDate.h"
#include "Projects/ProjectFlags.h"
#include "Rows/RefusalText.h"

#include <QFuture>

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace quorlen {

class Clickable;
class Clock;
class HealthActions;
class Library;
class TaskIntents;

// A project's health flags as rows a person reads and acts on: a toned dot and a line, and
// under an opened row its detail, the question before a task file is made, the last refusal
// and the flag's choices. The flags and their tracking tasks are worked out once per snapshot.
class HealthRows final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        Library& library;
        HealthActions& actions;
        TaskIntents& intents;  // opens files
        std::function<QString(const RootPath& project)> projectName;
        const Clock& clock;
        std::function<FriendlyDate()> dates;
    };

    HealthRows(RootPath project, Sources sources, bool leavesOutRecency, QWidget* parent = nullptr);

    // The flags drawn now, in order.
    const std::vector<HealthFlag>& flags() const { return m_shown; }
    // The choices a flag offers now, in order: "Open …", "Cancel" and "Create …", or its own.
    QStringList choiceTitles(const QString& id) const;
    void choose(const QString& id, const QString& title);
    void toggle(const QString& id);
    bool isOpen(const QString& id) const { return m_open.contains(id); }
    const std::optional<QString>& creating() const { return m_creating; }
    std::optional<QString> refusal(const QString& id) const;
    Clickable* header(const QString& id) const;
    // The row's header text as drawn ("No README.md", "… · task in TODO.md").
    QString headerText(const QString& id) const;

    void rebuild();

private:
    struct Choice {
        QString title;
        std::optional<QString> help;
        std::function<void()> action;
    };
    std::vector<Choice> choices(const HealthFlag& flag,
                                const std::optional<IndexedItem>& tracked) const;
    std::optional<IndexedItem> trackedOf(const QString& id) const;
    const HealthFlag* flagOf(const QString& id) const;
    void addTask(const HealthFlag& flag, bool creating);
    void run(const QString& id, QFuture<std::optional<RefusalText>> action);
    QWidget* block(const HealthFlag& flag, const std::optional<IndexedItem>& tracked,
                   const ProjectHealth* health);

    RootPath m_project;
    Sources m_sources;
    bool m_leavesOutRecency = false;
    ProjectFlags m_cache;
    std::vector<HealthFlag> m_shown;
    std::vector<std::optional<IndexedItem>> m_tracked;
    QSet<QString> m_open;
    std::optional<QString> m_creating;
    std::optional<std::pair<QString, QString>> m_refusal;
    QVBoxLayout* m_column = nullptr;
    QHash<QString, QPointer<Clickable>> m_headers;
    QHash<QString, QString> m_headerTexts;
};

}  // namespace quorlen

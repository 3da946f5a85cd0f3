#pragma once

#include "ListFixture.h"
#include "TaskFixture.h"
#include "WorkPool.h"

#include "Model/TriageRecord.h"
#include "Writer/FileChange.h"

#include <QDir>
#include <QFile>

namespace quorlen::support {

// A Tasks controller over the fake engine with one watched folder "r" in the temporary folder;
// the engine applies edits and creations to the real files and keeps every change set.
class ActionTest : public ControllerTest {
protected:
    ActionTest()
    {
        QDir(data.path()).mkpath("r");
        RootInfo root;
        root.id = "r";
        root.url = QUrl::fromLocalFile(data.filePath("r"));
        roots.push_back(root);
        fill = [this](IndexSnapshot& snapshot) {
            snapshot.setItems(items);
            snapshot.setHeadings(headings);
            snapshot.setFocusFiles(focusFiles);
        };
    }

    void open()
    {
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
    }

    void put(const QString& path, const QByteArray& bytes)
    {
        const QString full = data.filePath("r/" + path);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray read(const QString& path) const
    {
        QFile file(data.filePath("r/" + path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each change of the last performed set in a short form: "item <anchor> <mutation>",
    // "edit <path>" or "create <path>: <text>".
    QStringList lastSet() const
    {
        QStringList described;
        if (!engine || engine->changeSets.empty()) return described;
        for (const FileChange& change : engine->changeSets.back()) {
            if (const auto* item = std::get_if<FileChange::Item>(&change.kind))
                described << "item " + item->anchor.text + " " + mutation(item->mutation);
            else if (std::holds_alternative<FileChange::Edit>(change.kind))
                described << "edit " + change.file.path;
            else if (const auto* create = std::get_if<FileChange::Create>(&change.kind))
                described << "create " + change.file.path + ": " + create->text;
            else
                described << "other " + change.file.path;
        }
        return described;
    }

    static QString mutation(const Mutation& mutation)
    {
        switch (mutation.kind()) {
            case Mutation::Kind::complete:
                return "complete";
            case Mutation::Kind::completeInPost:
                return "completeInPost";
            case Mutation::Kind::setTriage: {
                const auto& record = mutation.triage();
                if (!record) return "setTriage()";
                switch (record->kind()) {
                    case TriageRecord::Kind::planned:
                        return "setTriage(planned " + record->phase() + ")";
                    case TriageRecord::Kind::later:
                        return "setTriage(later)";
                    case TriageRecord::Kind::dropped:
                        return "setTriage(dropped)";
                }
                return "setTriage(?)";
            }
            default:
                return "other";
        }
    }

    // Waits until `count` writes were made, logged and answered (a library must not go while
    // its log is being written). The log line can be on disk before the answer is, so the
    // answer is waited for, not guessed at by running events.
    void written(qsizetype count)
    {
        settle([&] { return engine->changeSets.size() >= size_t(count); });
        settle([&] { return logged() >= count; });
        settle([&] { return library->writesAnswered() >= count; });
        drain();
    }

    // Waits for the reads and stats on the pool and runs the answers they post.
    static void answered()
    {
        WorkPool::instance()->waitForDone();
        drain();
    }

    qsizetype logged() const
    {
        QFile log(library->paths().writeLog());
        return log.open(QIODevice::ReadOnly) ? log.readAll().count('\n') : 0;
    }

    std::vector<IndexedItem> items;
    QHash<RootPath, IndexSnapshot::FileHeadings> headings;
    QHash<RootPath, qint64> focusFiles;
};

}  // namespace quorlen::support

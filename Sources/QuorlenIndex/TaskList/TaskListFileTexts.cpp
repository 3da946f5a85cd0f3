#include "TaskList/TaskListFileTexts.h"

#include "TaskList/RowFacts.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

#include <QHash>

namespace quorlen {

namespace {

// The text that `path` ends with, sharing the path's storage (and its count of users) when it
// is a true end of it, so that copying the one and the other touches one count.
QString endOf(const QString& path, const QString& text)
{
    if (text.isEmpty() || text.size() >= path.size() || !path.endsWith(text)) return text;
    QString::DataPointer part = path.data_ptr();  // one more user of the path's storage
    part.ptr += path.size() - text.size();
    part.size = text.size();
    return QString(std::move(part));
}

}  // namespace

const TaskListFileTexts::Lists& TaskListFileTexts::of(const TaskListFileIndex& index,
                                                      const std::vector<IndexedItem>& items) const
{
    std::call_once(m_once, [&] {
        std::vector<TaskListFileText>& texts = m_lists.files;
        texts.reserve(index.files.size());
        // One copy of each root and of each project, so that the files of a root or project
        // name it alike (and a section's copy counts users of a storage that many share).
        QHash<QString, QString> roots;
        QHash<RootPath, RootPath> projects;
        for (size_t at = 0; at < index.files.size(); ++at) {
            TaskListFileText& text = texts.emplace_back();
            const RootPath& file = index.files[at];
            // A copy of the path of its own, which the name and the source end: copying the
            // three for a section counts users of one storage.
            auto root = roots.constFind(file.root);
            if (root == roots.constEnd()) root = roots.insert(file.root, file.root);
            text.file = {*root, QString(file.path.constData(), file.path.size())};
            text.name = endOf(text.file.path, RowFacts::fileName(text.file.path));
            // The items of a file name one project; its first item tells.
            const TaskListFileIndex::Run& run = index.runs[size_t(index.runOf[at])];
            if (run.begin < run.end) {
                if (const std::optional<RootPath>& project =
                        items[size_t(index.order[size_t(run.begin)])].project) {
                    auto known = projects.constFind(*project);
                    if (known == projects.constEnd()) known = projects.insert(*project, *project);
                    text.project = *known;
                }
            }
            text.source = endOf(text.file.path, TaskList::source(text.file, text.project));
        }
        m_lists.taggedHeadings.reserve(index.facts.size());
        for (const TaskListItemFacts& facts : index.facts)
            m_lists.taggedHeadings.push_back(facts.taggedHeading);
    });
    return m_lists;
}

}  // namespace quorlen

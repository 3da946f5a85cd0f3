#include "TaskList/TaskListFileTexts.h"

#include "TaskList/RowFacts.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"

namespace quorlen {

const std::vector<TaskListFileText>& TaskListFileTexts::of(
    const TaskListFileIndex& index, const std::vector<IndexedItem>& items) const
{
    std::call_once(m_once, [&] {
        m_texts.reserve(index.files.size());
        for (size_t at = 0; at < index.files.size(); ++at) {
            TaskListFileText& text = m_texts.emplace_back();
            const RootPath& file = index.files[at];
            // A copy of the path of its own: the texts of all files lie together, so that
            // copying them from build to build reads little memory.
            text.file = {file.root, QString(file.path.constData(), file.path.size())};
            text.name = RowFacts::fileName(text.file.path);
            // The items of a file name one project; its first item tells.
            const TaskListFileIndex::Run& run = index.runs[size_t(index.runOf[at])];
            if (run.begin < run.end)
                text.project = items[size_t(index.order[size_t(run.begin)])].project;
            text.source = TaskList::source(text.file, text.project);
        }
    });
    return m_texts;
}

}  // namespace quorlen

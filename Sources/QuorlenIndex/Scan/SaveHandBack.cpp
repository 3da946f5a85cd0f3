#include "Scan/SaveHandBack.h"

#include <algorithm>

namespace quorlen {

void SaveHandBack::hand(std::vector<FileSave>&& saves)
{
    // A save's path was made by the thread that met the file, the one that hands the saves
    // back: it is let go here, not on the thread that made the rest. The record's values hold
    // it again (the file's key column), and whichever copy goes last lets go of its text, so
    // both go here.
    for (FileSave& save : saves) {
        for (SqlValue& value : save.values) {
            auto* text = std::get_if<QString>(&value);
            if (text && text->constData() == save.path.constData()) *text = QString();
        }
        save.path = QString();
    }
    const std::lock_guard held(m_lock);
    for (FileSave& save : saves) {
        auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(),
                                    [&](const auto& entry) { return entry.first == save.madeOn; });
        if (waiting == m_waiting.end())
            waiting = m_waiting.insert(m_waiting.end(), {save.madeOn, {}});
        waiting->second.push_back(std::move(save));
    }
    saves.clear();
}

void SaveHandBack::letGoOfMine()
{
    std::vector<FileSave> mine;
    {
        const std::lock_guard held(m_lock);
        const auto waiting = std::find_if(
            m_waiting.begin(), m_waiting.end(),
            [](const auto& entry) { return entry.first == std::this_thread::get_id(); });
        if (waiting == m_waiting.end()) return;
        mine = std::move(waiting->second);
        m_waiting.erase(waiting);
    }
}

}  // namespace quorlen

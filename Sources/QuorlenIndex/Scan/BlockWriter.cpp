#include "Scan/BlockWriter.h"

#include <algorithm>
#include <type_traits>

namespace quorlen {

// A block that outgrows its room moves its saves rather than copying them.
static_assert(std::is_nothrow_move_constructible_v<FileSave>);

BlockWriter::BlockWriter(Store& store, const QString& rootID, const QDateTime& now,
                         const WalkTuning& tuning, bool replacing)
    : m_store(store), m_now(now), m_tuning(tuning), m_replacing(replacing)
{
    m_block.rootID = rootID;
    m_timer.start();
}

void BlockWriter::add(FolderRecord record)
{
    m_block.folders.push_back(std::move(record));
    ++m_size;
}

void BlockWriter::forget(QStringList files, QStringList folders)
{
    m_size += int(files.size() + folders.size());
    m_block.forgets.append(std::move(files));
    m_block.forgetFolders.append(std::move(folders));
}

std::expected<void, DatabaseError> BlockWriter::add(Read read)
{
    using Action = FileReader::Outcome::Action;
    if (!read) return std::unexpected(read.error());
    if (read->changed) ++m_changed;
    switch (read->action) {
        case Action::none:
            return {};
        case Action::save:
            if (m_replacing) read->save->isNew = false;
            // Room for as many saves as the block before held, not for a whole block: a change
            // of one file would otherwise take room for thousands each time.
            if (m_block.files.capacity() == 0) m_block.files.reserve(m_room);
            m_block.files.push_back(std::move(*read->save));
            break;
        case Action::restamp:
            m_block.restamps.push_back(std::move(read->restamp));
            break;
        case Action::forget:
            m_block.forgets.append(read->path);
            break;
    }
    ++m_size;
    if (m_size >= m_tuning.blockFiles || m_timer.elapsed() >= m_tuning.blockMilliseconds)
        return flush();
    return {};
}

std::expected<void, DatabaseError> BlockWriter::flush()
{
    m_timer.restart();
    if (m_size == 0) return {};
    ++m_blocks;
    Store::WriteBlock block;
    block.rootID = m_block.rootID;
    std::swap(block, m_block);
    m_room = std::max(m_room, block.files.size());
    m_size = 0;
    auto saved = m_store.save(block, m_now);
    if (m_release) m_release(std::move(block));
    return saved;
}

}  // namespace quorlen

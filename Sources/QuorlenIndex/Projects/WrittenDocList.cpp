/*
 * Keeps an ordered list of documents as shared, immutable runs. An edit finds its run by halving,
 * copies that run, changes the copy and hands it to replace, which swaps the pointer, so other
 * lists holding the old run are unaffected. Halving works only if the caller passes the same order
 * the documents were listed in, and relies on no run being empty.
 */
#include "Projects/WrittenDocList.h"

#include <algorithm>
#include <iterator>

namespace quorlen {

namespace {

// Runs this long keep a patch's copy small and the list of runs short.
constexpr std::size_t kRun = 256;

}  // namespace

WrittenDocList::WrittenDocList(std::vector<WrittenDoc> docs) : m_size(docs.size())
{
    // Rounds up: 600 documents need (600 + 255) / 256 = 3 runs, of 256, 256 and 88.
    m_runs.reserve((docs.size() + kRun - 1) / kRun);
    for (std::size_t at = 0; at < docs.size(); at += kRun) {
        const auto begin = std::make_move_iterator(docs.begin() + qsizetype(at));
        const auto end =
            std::make_move_iterator(docs.begin() + qsizetype(std::min(docs.size(), at + kRun)));
        m_runs.push_back(std::make_shared<const std::vector<WrittenDoc>>(begin, end));
    }
}

std::vector<WrittenDoc> WrittenDocList::toVector() const
{
    std::vector<WrittenDoc> docs;
    docs.reserve(m_size);
    for (const Run& run : m_runs) docs.insert(docs.end(), run->begin(), run->end());
    return docs;
}

// Looks only at the last document of each run, and gives the number of runs when they all end
// before the document.
std::size_t WrittenDocList::runFor(const WrittenDoc& doc, const Before& before) const
{
    const auto found = std::partition_point(
        m_runs.begin(), m_runs.end(), [&](const Run& run) { return before(run->back(), doc); });
    return std::size_t(found - m_runs.begin());
}

// Puts the edited documents in place of one run and keeps the total in step. The old run's size
// must be read before its pointer is overwritten.
void WrittenDocList::replace(std::size_t run, std::vector<WrittenDoc> docs)
{
    m_size = m_size - m_runs[run]->size() + docs.size();
    // An empty run is dropped, since the searches call back() on runs without checking.
    if (docs.empty()) {
        m_runs.erase(m_runs.begin() + qsizetype(run));
        return;
    }
    // Up to 512 documents stay in one run; 513 are split into 256 and 257.
    if (docs.size() <= 2 * kRun) {
        m_runs[run] = std::make_shared<const std::vector<WrittenDoc>>(std::move(docs));
        return;
    }
    // A run grown too long is split in two.
    const auto middle = docs.begin() + qsizetype(docs.size() / 2);
    m_runs[run] = std::make_shared<const std::vector<WrittenDoc>>(
        std::make_move_iterator(docs.begin()), std::make_move_iterator(middle));
    m_runs.insert(m_runs.begin() + qsizetype(run) + 1,
                  std::make_shared<const std::vector<WrittenDoc>>(
                      std::make_move_iterator(middle), std::make_move_iterator(docs.end())));
}

bool WrittenDocList::remove(const WrittenDoc& doc, const Before& before)
{
    // Found by halving in the order; equal documents of another file may stand next to it.
    for (std::size_t run = runFor(doc, before); run < m_runs.size(); ++run) {
        const std::vector<WrittenDoc>& docs = *m_runs[run];
        auto at = std::partition_point(docs.begin(), docs.end(), [&](const WrittenDoc& listed) {
            return before(listed, doc);
        });
        // Walks the documents that tie with the wanted one in the order, and only the file tells
        // them apart.
        for (; at != docs.end() && !before(doc, *at); ++at) {
            if (at->file != doc.file) continue;
            std::vector<WrittenDoc> kept = docs;
            kept.erase(kept.begin() + (at - docs.begin()));
            replace(run, std::move(kept));
            return true;
        }
        // Stopping short of the run's end means a document that goes after the wanted one was
        // reached, so no tie can follow. At the end of the run, ties may go on into the next.
        if (at != docs.end()) break;
    }
    // Reached when the document is not where its order puts it, for example because its listed
    // version had other sort values; this search goes through the runs from the start.
    return removeFile(doc.file);
}

bool WrittenDocList::removeFile(const RootPath& file)
{
    for (std::size_t run = 0; run < m_runs.size(); ++run) {
        const std::vector<WrittenDoc>& docs = *m_runs[run];
        const auto at = std::find_if(docs.begin(), docs.end(),
                                     [&](const WrittenDoc& listed) { return listed.file == file; });
        if (at == docs.end()) continue;
        std::vector<WrittenDoc> kept = docs;
        kept.erase(kept.begin() + (at - docs.begin()));
        replace(run, std::move(kept));
        return true;
    }
    return false;
}

void WrittenDocList::insert(WrittenDoc doc, const Before& before)
{
    // With no runs there is no last run to fall back on, and the size minus one below would wrap
    // around.
    if (m_runs.empty()) {
        m_runs.push_back(std::make_shared<const std::vector<WrittenDoc>>(1, std::move(doc)));
        m_size = 1;
        return;
    }
    // After every document that does not go after it: into the first run whose last document
    // goes after it, or at the end of the last run.
    const auto found = std::partition_point(
        m_runs.begin(), m_runs.end(), [&](const Run& run) { return !before(doc, run->back()); });
    const std::size_t run =
        found == m_runs.end() ? m_runs.size() - 1 : std::size_t(found - m_runs.begin());
    std::vector<WrittenDoc> docs = *m_runs[run];
    // The upper bound places the new document behind its equals, so ties keep the order they were
    // inserted in.
    const auto at = std::upper_bound(docs.begin(), docs.end(), doc, before);
    docs.insert(at, std::move(doc));
    replace(run, std::move(docs));
}

bool WrittenDocList::operator==(const WrittenDocList& other) const
{
    if (m_size != other.m_size) return false;
    // Compares pointers, so a copy that still shares every run is found equal without looking at a
    // document.
    if (m_runs == other.m_runs) return true;
    // Each list has its own position, because edits may have split the same documents differently.
    // The sizes are equal by now, so both positions run out together.
    std::size_t run = 0, at = 0, otherRun = 0, otherAt = 0;
    for (std::size_t left = m_size; left > 0; --left) {
        if ((*m_runs[run])[at] != (*other.m_runs[otherRun])[otherAt]) return false;
        if (++at == m_runs[run]->size()) {
            ++run;
            at = 0;
        }
        if (++otherAt == other.m_runs[otherRun]->size()) {
            ++otherRun;
            otherAt = 0;
        }
    }
    return true;
}

}  // namespace quorlen

#pragma once

#include "Paths/RootPath.h"
#include "Projects/WrittenDoc.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace quorlen {

// One project's written documents in their order, kept as short runs that never change once
// made and are shared by every copy. A copy costs a pointer per run, and putting one document
// in or taking one out copies only the run it lands in, however many documents the project
// has: a following snapshot patches an edited note's project without copying its other notes.
class WrittenDocList {
public:
    // The order the documents are kept in: whether the first goes before the second.
    using Before = std::function<bool(const WrittenDoc&, const WrittenDoc&)>;

    WrittenDocList() = default;
    // The documents, already in order.
    explicit WrittenDocList(std::vector<WrittenDoc> docs);

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::vector<WrittenDoc> toVector() const;

    // Takes out the document `doc`, which is listed in `before`'s order; when it is not found
    // there, the first document of its file. False when there is neither.
    bool remove(const WrittenDoc& doc, const Before& before);
    // Takes out the first document of `file`; false when there is none.
    bool removeFile(const RootPath& file);
    // Puts `doc` in after every document that does not go after it.
    void insert(WrittenDoc doc, const Before& before);

    // Equal when they list equal documents in the same order, however they are split.
    bool operator==(const WrittenDocList& other) const;

private:
    using Run = std::shared_ptr<const std::vector<WrittenDoc>>;

    // The first run whose last document does not go before `doc`.
    std::size_t runFor(const WrittenDoc& doc, const Before& before) const;
    void replace(std::size_t run, std::vector<WrittenDoc> docs);

    std::vector<Run> m_runs;  // none empty
    std::size_t m_size = 0;
};

}  // namespace quorlen

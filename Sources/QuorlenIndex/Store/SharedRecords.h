#pragma once

#include <memory>
#include <vector>

namespace quorlen {

// Rows read once and held by everything that was made from that read, without copies. Two are
// equal when they hold equal rows, which the same read answers at once.
template <class T>
class SharedRecords {
public:
    SharedRecords() : m_rows(std::make_shared<const std::vector<T>>()) {}
    explicit SharedRecords(std::vector<T> rows)
        : m_rows(std::make_shared<const std::vector<T>>(std::move(rows)))
    {
    }

    const std::vector<T>& operator*() const { return *m_rows; }
    const std::vector<T>* operator->() const { return m_rows.get(); }

    bool operator==(const SharedRecords& other) const
    {
        return m_rows == other.m_rows || *m_rows == *other.m_rows;
    }

private:
    std::shared_ptr<const std::vector<T>> m_rows;
};

}  // namespace quorlen

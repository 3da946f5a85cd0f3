#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// An unbounded first-in first-out queue between the index service and its one reader: a
// yield never blocks and never drops, and elements come out in yield order. After each
// yield the `yielded` callback runs on the yielding thread (the service turns it into a
// signal). Safe from any thread.
template <class T>
class ChangeStream {
public:
    explicit ChangeStream(std::function<void()> yielded = {}) : m_yielded(std::move(yielded)) {}
    ChangeStream(const ChangeStream&) = delete;
    ChangeStream& operator=(const ChangeStream&) = delete;

    void yield(T value)
    {
        {
            std::lock_guard lock(m_lock);
            m_elements.push_back(std::move(value));
        }
        if (m_yielded) m_yielded();
    }

    // The oldest element not taken yet.
    std::optional<T> next()
    {
        std::lock_guard lock(m_lock);
        if (m_elements.empty()) return std::nullopt;
        T value = std::move(m_elements.front());
        m_elements.pop_front();
        return value;
    }

    // Every element not taken yet, oldest first.
    std::vector<T> takeAll()
    {
        std::lock_guard lock(m_lock);
        std::vector<T> all(std::make_move_iterator(m_elements.begin()),
                           std::make_move_iterator(m_elements.end()));
        m_elements.clear();
        return all;
    }

private:
    std::function<void()> m_yielded;
    std::mutex m_lock;
    std::deque<T> m_elements;
};

}  // namespace quorlen

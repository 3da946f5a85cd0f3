#pragma once

#include <QFuture>
#include <QPromise>

#include <memory>

namespace quorlen {

// The answer to an asynchronous request, given once from whichever continuation decides it.
template <class T>
class Reply {
public:
    Reply() : m_promise(std::make_shared<QPromise<T>>()) { m_promise->start(); }

    QFuture<T> future() const { return m_promise->future(); }
    void operator()(T value) const
    {
        m_promise->addResult(std::move(value));
        m_promise->finish();
    }

    static QFuture<T> ready(T value)
    {
        Reply reply;
        reply(std::move(value));
        return reply.future();
    }

private:
    std::shared_ptr<QPromise<T>> m_promise;
};

}  // namespace quorlen

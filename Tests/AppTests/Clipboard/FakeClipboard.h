/*
 * A clipboard held in memory, for driving the controller without a desktop. Each way of changing
 * it goes through copy(), which replaces the contents, raises the change count and clears the own
 * mark. write() sets that mark again afterwards, while put() leaves the change looking like
 * another program's.
 */
#pragma once

#include "Clipboard.h"

#include <QMap>
#include <QMimeData>

namespace quorlen::support {

// A clipboard the test sets: each `copy` is a new change; reads are counted.
class FakeClipboard final : public Platform::Clipboard {
public:
    Access accessNow = Access::alwaysAllow;
    // Mutable because data() is const yet has to count.
    mutable int reads = 0;
    std::optional<QString> front;

    void copy(QMap<QString, QByteArray> contents)
    {
        m_contents = std::move(contents);
        ++m_count;
        m_own = false;
    }
    int changeCount() const override { return m_count; }
    Access access() const override { return accessNow; }
    bool readsNeedFocus() const override { return false; }
    QStringList types() const override { return m_contents.keys(); }
    // A type that isn't there gives an empty array, and asking for it still counts as a read.
    QByteArray data(const QString& type) const override
    {
        ++reads;
        return m_contents.value(type);
    }
    bool isOwn() const override { return m_own; }
    std::optional<QString> frontApp() const override { return front; }
    int write(std::unique_ptr<QMimeData> data) override
    {
        QMap<QString, QByteArray> contents;
        for (const QString& type : data->formats()) contents.insert(type, data->data(type));
        copy(contents);
        // Must follow copy(), which clears the mark.
        m_own = true;
        return m_count;
    }
    int put(std::unique_ptr<QMimeData> data) override
    {
        QMap<QString, QByteArray> contents;
        for (const QString& type : data->formats()) contents.insert(type, data->data(type));
        copy(contents);
        return m_count;
    }

private:
    QMap<QString, QByteArray> m_contents;
    int m_count = 0;
    bool m_own = false;
};

}  // namespace quorlen::support

/*
 * Fills a single IndexedItem in place: the constructor stores root, path and text, and each setter
 * overwrites its own part and returns the same object, so calls can be chained. Setters that write
 * the same part, such as tags() and tagsOf(), replace each other's result, so the later call wins.
 */
#include "TestItem.h"

#include "Tags/TagExtractor.h"

#include <utility>

namespace quorlen::support {

TestItem::TestItem(QString root, QString path, QString text)
{
    m_item.root = std::move(root);
    m_item.item.path = std::move(path);
    m_item.item.text = std::move(text);
    // Copied from the stored members because the parameters were moved from just above and no
    // longer hold reliable text.
    m_item.item.anchor.path = m_item.item.path;
    m_item.item.anchor.text = m_item.item.text;
}

TestItem& TestItem::line(qsizetype line)
{
    m_item.item.line = line;
    return *this;
}

TestItem& TestItem::kind(ItemKind kind)
{
    m_item.item.kind = kind;
    return *this;
}

TestItem& TestItem::status(ItemStatus status)
{
    m_item.item.status = status;
    return *this;
}

TestItem& TestItem::form(ItemForm form)
{
    m_item.item.form = form;
    return *this;
}

TestItem& TestItem::source(ItemSource source)
{
    m_item.item.source = std::move(source);
    return *this;
}

TestItem& TestItem::tags(const QStringList& raw)
{
    // Cleared first, so a second call replaces the earlier tags instead of adding to them.
    m_item.item.tags.clear();
    for (const QString& tag : raw) m_item.item.tags.push_back(Tag{tag, {}});
    return *this;
}

TestItem& TestItem::tagsOf(const QString& text)
{
    m_item.item.tags = TagExtractor::tags(text);
    return *this;
}

TestItem& TestItem::inheritedOf(const QString& text)
{
    m_item.item.inheritedTags = TagExtractor::tags(text);
    return *this;
}

TestItem& TestItem::anchor(const QString& path, const QString& text)
{
    m_item.item.anchor.path = path;
    m_item.item.anchor.text = text;
    return *this;
}

TestItem& TestItem::project(const RootPath& project)
{
    m_item.project = project;
    return *this;
}

}  // namespace quorlen::support

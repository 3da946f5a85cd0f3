#pragma once

#include "Model/Item.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen::support {

// The one builder of hand-made index items for tests: a line of a file in a watched folder.
// A field a test does not set keeps the default of `Item`: an open todo at line 0, a plain line
// of a plain source, no tags, anchored at the file and the text, in no project.
class TestItem {
public:
    TestItem(QString root, QString path, QString text);

    TestItem& line(qsizetype line);
    TestItem& kind(ItemKind kind);
    TestItem& status(ItemStatus status);
    TestItem& form(ItemForm form);
    TestItem& source(ItemSource source);
    // The item's own tags, each raw text as given.
    TestItem& tags(const QStringList& raw);
    // The item's own tags, read from a line's text.
    TestItem& tagsOf(const QString& text);
    // The tags the item inherits, read from a line's text.
    TestItem& inheritedOf(const QString& text);
    // The anchor's path and text (by default the item's path and text).
    TestItem& anchor(const QString& path, const QString& text);
    TestItem& project(const RootPath& project);

    IndexedItem made() const { return m_item; }
    operator IndexedItem() const { return m_item; }  // NOLINT: reads as the item it makes

private:
    IndexedItem m_item;
};

}  // namespace quorlen::support

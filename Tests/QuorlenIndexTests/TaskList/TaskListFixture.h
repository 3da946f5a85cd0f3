#pragma once

#include "IndexSupport/TestItem.h"
#include "Model/Item.h"
#include "Projects/ProjectInfo.h"
#include "Snapshot/IndexedItem.h"
#include "Snapshot/RootInfo.h"
#include "Support/FixedClock.h"
#include "Tags/TagExtractor.h"

#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

namespace quorlen::tasklist_fixture {

// A task line of watched folder `root`, its own tags read from `text`, its inherited tags
// from `inherited`.
inline IndexedItem task(const QString& root, const QString& path, qsizetype line,
                        const QString& text, const QString& inherited = {})
{
    // A checkbox line, anchored at the text after its box.
    return support::TestItem(root, path, QStringLiteral("- [ ] ") + text)
        .line(line)
        .form(ItemForm::checkbox)
        .source(ItemSource::taggedLine())
        .tagsOf(text)
        .inheritedOf(inherited)
        .anchor(path, text);
}

inline IndexedItem done(IndexedItem indexed)
{
    indexed.item.status = ItemStatus::done;
    indexed.item.text.replace(3, 1, u'x');
    return indexed;
}

inline IndexedItem inProject(IndexedItem indexed, const QString& path)
{
    indexed.project = RootPath{indexed.root, path};
    return indexed;
}

inline ProjectInfo project(const QString& root, const QString& path, const QString& name,
                           std::optional<QString> parent = std::nullopt)
{
    ProjectInfo info;
    info.ref = {root, path};
    info.project = Project(name, path, {Project::Signal::git});
    if (parent) info.parent = RootPath{root, *parent};
    return info;
}

inline RootInfo folder(const QString& id, const QString& path,
                       std::optional<QString> givenName = std::nullopt)
{
    RootInfo info;
    info.id = id;
    info.url = QUrl::fromLocalFile(path);
    info.givenName = std::move(givenName);
    return info;
}

// Noon on 10 March 2026, UTC, in a UTC calendar.
inline QDateTime noon(int day = 10)
{
    return QDateTime(QDate(2026, 3, day), QTime(12, 0), QTimeZone::utc());
}

}  // namespace quorlen::tasklist_fixture

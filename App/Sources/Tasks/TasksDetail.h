#pragma once

#include "Paths/RootPath.h"
#include "Rows/WikiNotes.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/Observed.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorlen {

class Library;
class PanelState;
class TasksController;
class TasksRequests;

// The focus detail's side of the Tasks controller: which focus it shows, whether its facts are
// open, the prose under a focused heading and the places a focus names. Owned by the controller;
// bound to the interface thread.
class TasksDetail final : public QObject {
    Q_OBJECT

public:
    TasksDetail(TasksController& owner, Library& library, TasksRequests& requests,
                QObject* parent = nullptr);

    const std::optional<IndexedItem>& detailItem() const { return m_detailItem.get(); }
    bool detailMetaOpen() const { return m_detailMetaOpen.get(); }

    void openDetail(const IndexedItem& item, PanelState& state);
    void setDetailItem(const std::optional<IndexedItem>& item);
    void setDetailMetaOpen(bool open);
    // The shown focus as the latest snapshot has it.
    std::optional<IndexedItem> detailFocus() const;
    QString placeName(const IndexedItem& item, const PanelState* state) const;
    // The prose under the item's focused heading. Files are read away from the interface
    // thread: until the text is in, the prose is empty and `changed()` follows.
    QString prose(const IndexedItem& item);
    // The file's address inside its watched folder; none when the path leads out of it.
    std::optional<QUrl> url(const RootPath& file) const;
    std::optional<WikiNotes> wikiNotes(const QString& root) const;
    std::optional<IndexedItem> projectTally(const RootPath& project) const;

signals:
    void changed();

private:
    TasksController& m_owner;
    Library& m_library;
    TasksRequests& m_requests;
    Observed<std::optional<IndexedItem>> m_detailItem;
    Observed<bool> m_detailMetaOpen;
    QHash<QString, QString> m_proseCache;
    // Prose files being read, by prose key.
    QSet<QString> m_proseReading;
};

}  // namespace quorlen

#pragma once

#include "Clipboard/ClipboardController.h"
#include "Clipboard/TileParts.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The lines of the Clipboard tab's list: the waiting row when it shows, then one line per shown
// copy with what its closed tile says. The tab's list draws tiles only for the lines in view and
// reads the rest from here, assistive technology included.
class ClipboardViewModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { IdRole = Qt::UserRole + 1, WaitingRole };

    struct Row {
        bool waiting = false;
        QUuid id;
        TileParts::Headline headline;
        QString line;  // the state or media line as one text
        bool hasLine = true;
        bool operator==(const Row&) const = default;
    };

    struct Inputs {
        std::optional<ClipboardController::Waiting> waiting;  // only when its row shows
        std::vector<ClipboardEntry> copies;
        bool quiet = false;
        std::function<QString(const QDateTime&)> age;
    };

    explicit ClipboardViewModel(const ClipboardController& clipboard, QObject* parent = nullptr);

    // Takes the lines to show: the lines that stay the same copies in the same order change in
    // place, any other change starts the list afresh.
    void set(Inputs inputs);

    const std::vector<Row>& rows() const { return m_rows; }
    const std::vector<ClipboardEntry>& copies() const { return m_copies; }
    const std::optional<ClipboardController::Waiting>& waiting() const { return m_waiting; }
    // The copy of a line, none for the waiting row.
    const ClipboardEntry* copy(qsizetype row) const;
    qsizetype rowOf(const QUuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    const ClipboardController& m_clipboard;
    std::vector<Row> m_rows;
    std::vector<ClipboardEntry> m_copies;
    std::optional<ClipboardController::Waiting> m_waiting;
};

}  // namespace quorlen

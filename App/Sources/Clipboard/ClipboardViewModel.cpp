/*
 * Turns the waiting row and the shown copies into finished lines of text and serves them to views
 * by role. set() builds a complete new set of lines and compares it with the held one, then either
 * resets the model or signals single lines. copy() and rowOf() lead between line numbers and
 * copies; they rely on the lines, the copies and the waiting value all coming from the same call
 * of set().
 */
#include "Clipboard/ClipboardViewModel.h"

#include "Clipboard/WaitingRow.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr qsizetype kHeadlineChars = 4000;

}  // namespace

ClipboardViewModel::ClipboardViewModel(const ClipboardController& clipboard, QObject* parent)
    : QAbstractListModel(parent), m_clipboard(clipboard)
{
}

void ClipboardViewModel::set(Inputs inputs)
{
    std::vector<Row> rows;
    rows.reserve(inputs.copies.size() + 1);
    if (inputs.waiting) {
        Row row;
        row.waiting = true;
        row.headline = {TileParts::Face::body, u"New copy, "_s + inputs.waiting->kind, 13, 1};
        row.line = WaitingRow::hint();
        rows.push_back(row);
    }
    for (const ClipboardEntry& copy : inputs.copies) {
        Row row;
        row.id = copy.id;
        const auto target = m_clipboard.openTarget(copy);
        const bool link = target && target->kind == ClipboardController::OpenTarget::link;
        // The result is looked up only for a link target; other copies pass an empty string.
        row.headline =
            TileParts::headline(copy, target, link ? m_clipboard.result(copy) : QString());
        const QString age = inputs.age ? inputs.age(copy.date) : QString();
        row.line =
            TileParts::joined(copy.media ? TileParts::mediaLine(copy, age)
                                         : TileParts::stateLine(copy, target, inputs.quiet, age));
        row.hasLine = true;
        rows.push_back(std::move(row));
    }
    // Only the waiting flag and the id count here, in order: A, B becoming B, A has the same size
    // but still resets.
    const bool sameLines = rows.size() == m_rows.size() &&
                           std::ranges::equal(rows, m_rows, [](const Row& a, const Row& b) {
                               return a.waiting == b.waiting && a.id == b.id;
                           });
    // Moved before any signal, so a slot answering modelReset or dataChanged already finds the new
    // copies.
    m_copies = std::move(inputs.copies);
    m_waiting = std::move(inputs.waiting);
    if (!sameLines) {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
        return;
    }
    for (qsizetype i = 0; i < qsizetype(rows.size()); ++i) {
        // An equal line sends no signal, so views redraw only what reads differently.
        if (rows[i] == m_rows[i]) continue;
        m_rows[i] = std::move(rows[i]);
        emit dataChanged(index(int(i)), index(int(i)),
                         {Qt::DisplayRole, Qt::AccessibleTextRole, Qt::AccessibleDescriptionRole});
    }
}

const ClipboardEntry* ClipboardViewModel::copy(qsizetype row) const
{
    if (row < 0 || row >= qsizetype(m_rows.size()) || m_rows[row].waiting) return nullptr;
    const qsizetype at = row - (m_waiting ? 1 : 0);
    // While a reset begins, the copies are already new and the lines still old, so the place is
    // checked against the copies too.
    return at >= 0 && at < qsizetype(m_copies.size()) ? &m_copies[at] : nullptr;
}

qsizetype ClipboardViewModel::rowOf(const QUuid& id) const
{
    for (qsizetype i = 0; i < qsizetype(m_rows.size()); ++i)
        if (!m_rows[i].waiting && m_rows[i].id == id) return i;
    return -1;
}

int ClipboardViewModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ClipboardViewModel::data(const QModelIndex& index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before the row number is used on the
    // vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
        case Qt::DisplayRole:
            // Cut to 200 characters before the first line is taken, so a very long copy is not
            // searched whole.
            return row.headline.text.left(200).section(u'\n', 0, 0);
        case Qt::AccessibleTextRole:
            return row.headline.text.left(200).section(u'\n', 0, 0).trimmed();
        case Qt::AccessibleDescriptionRole:
            return row.line.simplified();
        case IdRole:
            return row.waiting ? QVariant() : QVariant::fromValue(row.id);
        case WaitingRole:
            return row.waiting;
        default:
            return {};
    }
}

QHash<int, QByteArray> ClipboardViewModel::roleNames() const
{
    auto names = QAbstractListModel::roleNames();
    names.insert(IdRole, "copyId");
    names.insert(WaitingRole, "waiting");
    return names;
}

}  // namespace quorlen

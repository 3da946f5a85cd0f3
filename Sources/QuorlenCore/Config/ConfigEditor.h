#pragma once

#include "Config/ConfigEditError.h"
#include "Model/ItemKind.h"
#include "Model/TaskShape.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <optional>

namespace quorlen {

// Line-preserving edits of a folder's settings file `.quorlen.toml`. Each edit takes the file's
// whole text and gives the new text or a refusal; it changes only the lines it must, so every
// other byte (comments, blank lines, indentation, line endings, the byte-order mark) stays.
// Inserted lines take the file's dominant line ending. Values are always written quoted and
// escaped, so no value can end its line, close its string or add a key.
namespace ConfigEditor {

using Result = std::expected<QString, ConfigEditError>;

// A value between double quotes with backslashes, double quotes, line feeds, tabs and every
// other control or line-separator character escaped; read back unchanged by RootConfig.
QString quoted(QStringView value);

// The text of a new file holding one array key.
QString newFile(const QString& key, const QStringList& values);
QString newFile(const QStringList& ignoring);
// The text of a new file holding one task table.
QString newFile(const QString& glob, TaskShape shape, ItemKind kind);
// "[[tasks]]", then the glob, shape and kind lines.
QStringList taskTable(const QString& glob, TaskShape shape, ItemKind kind);

// Adds the values that the key's list does not hold yet.
Result add(const QStringList& values, const QString& key, QStringView text);
Result addIgnores(const QStringList& values, QStringView text);
// Removes every entry that reads as one of the values.
Result remove(const QStringList& values, const QString& key, QStringView text);
Result removeIgnores(const QStringList& values, QStringView text);
// Replaces the entries that read as `oldValue`; removes them when `newValue` is already listed.
Result replace(const QString& oldValue, const QString& newValue, const QString& key,
               QStringView text);

// Appends a task table, after one empty line. Refused when the reader would not then see the
// table (an array left open at the end takes in every line after it).
Result addTask(const QString& glob, TaskShape shape, ItemKind kind, QStringView text);
// Removes the task table whose header is on `line` and whose glob is `glob`.
Result removeTask(int line, const std::optional<QString>& glob, QStringView text);
// Sets the shape of the task table whose header is on `line` and whose glob is `glob`.
Result setShape(TaskShape shape, int line, const std::optional<QString>& glob, QStringView text);

}  // namespace ConfigEditor

}  // namespace quorlen

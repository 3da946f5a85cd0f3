/*
 * Turns a write receipt into one line of the write log. `record` has `entry` resolve each written
 * file to a full path, and appends the entry's `toJson` form when at least one file is left.
 */
#include "Model/WriteLog.h"

#include "Model/JSONLines.h"

using namespace Qt::StringLiterals;

namespace quorlen::WriteLog {

JsonValue Entry::toJson() const
{
    JsonValue::Array written;
    for (const File& file : files) {
        JsonValue::Array lines;
        for (qint64 line : file.lines) lines.emplace_back(static_cast<long long>(line));
        written.emplace_back(JsonValue::Object{{u"path"_s, file.path}, {u"lines"_s, lines}});
    }
    return JsonValue::Object{
        {u"at"_s, JSONLines::stamp(at)}, {u"label"_s, label}, {u"files"_s, written}};
}

std::optional<Entry> entry(const WriteReceipt& receipt,
                           const std::function<std::optional<QUrl>(const QString&)>& folder,
                           const QDateTime& at)
{
    Entry made{at, receipt.label, {}};
    for (const WrittenFile& written : receipt.files) {
        const auto url = folder(written.file.root);
        if (!url) continue;
        // Trailing slashes go before the join: `/notes/` with `a.md` gives `/notes/a.md`, not
        // `/notes//a.md`. An empty relative path adds nothing, so the folder's own path is logged.
        QString path = url->toLocalFile();
        while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
        if (!written.file.path.isEmpty()) path += u'/' + written.file.path;
        Entry::File file{path, {}};
        for (qsizetype line : written.lines) file.lines.push_back(line + 1);
        made.files.push_back(std::move(file));
    }
    if (made.files.empty()) return std::nullopt;
    return made;
}

void record(const WriteReceipt& receipt,
            const std::function<std::optional<QUrl>(const QString&)>& folder, const QDateTime& at,
            const QString& path)
{
    if (const auto made = entry(receipt, folder, at)) JSONLines::append(made->toJson(), path);
}

}  // namespace quorlen::WriteLog

#include "Config/ConfigEditor.h"

#include "Config/RootConfig.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"

#include <QSet>

#include <tuple>

namespace quorlen {

namespace {

using Lines = std::vector<TextLines::Line>;

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString leadingIndent(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlankOrTab(text[i])) ++i;
    return text.first(i).toString();
}

QString trailingIndent(QStringView text)
{
    qsizetype i = text.size();
    while (i > 0 && isBlankOrTab(text[i - 1])) --i;
    return text.mid(i).toString();
}

// A line's code without its comment, trimmed.
QString codeOf(const QString& content)
{
    return trimmingWhitespace(RootConfig::stripComment(content));
}

// The key a line sets, read like the settings reader reads it; none without "=".
std::optional<QString> keyOf(const QString& content)
{
    const QString code = codeOf(content);
    const qsizetype equals = code.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return trimming(trimmingWhitespace(QStringView(code).first(equals)), u"\"'");
}

// Lines that stopped being last get the file's line ending; the last line keeps its own.
QString finish(TextLines& text, const QString& eol)
{
    for (size_t i = 0; i + 1 < text.lines.size(); ++i)
        if (text.lines[i].terminator.isEmpty()) text.lines[i].terminator = eol;
    return text.text();
}

// Where the array that the reader keeps for a top-level key stands: the key's line and the
// line that closes it. A key set twice is read from its last array; a key after a "[]" header
// is at the top level again.
struct ArrayLines {
    qsizetype first = 0;
    qsizetype last = 0;
};

// The array to edit for the key; none when the reader keeps no array for it. A key whose
// last setting the reader did not read as an array (a string, an array left open) cannot be
// edited: refused.
std::expected<std::optional<ArrayLines>, ConfigEditError> arrayLines(
    const RootConfig::Layout& layout, const QString& key)
{
    if (const auto array = layout.lastArray.find(key); array != layout.lastArray.end())
        return ArrayLines{array->second.first, array->second.last};
    if (layout.lastSetting.contains(key)) return std::unexpected(ConfigEditError::unreadable(key));
    return std::nullopt;
}

// The entries between an array's brackets, as written; empty ones dropped.
QStringList splitEntries(QStringView text)
{
    QStringList entries;
    QString current;
    QChar quote;
    bool escaped = false;
    const auto flush = [&] {
        if (!trimmingWhitespace(current).isEmpty()) entries << current;
        current.clear();
    };
    for (const QChar c : text) {
        if (!quote.isNull()) {
            current += c;
            if (escaped)
                escaped = false;
            else if (c == u'\\' && quote == u'"')
                escaped = true;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u',') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return entries;
}

// The reader's list for an array key; null for a key it keeps no list for.
QStringList* listOf(RootConfig& config, const QString& key)
{
    if (key == QStringLiteral("ignore")) return &config.ignore;
    if (key == QStringLiteral("promote")) return &config.promote;
    if (key == QStringLiteral("blogs")) return &config.blogs;
    if (key == QStringLiteral("follow")) return &config.follow;
    if (key == QStringLiteral("not_sites")) return &config.notSites;
    return nullptr;
}

QStringList currentValues(const QString& key, QStringView text)
{
    RootConfig config = RootConfig::parse(text);
    const QStringList* list = listOf(config, key);
    return list ? *list : QStringList();
}

// An edit succeeds only when the reader then sees `expected` under the key and everything
// else as before. The file may hold what the line edits do not take apart the way the reader
// does (an entry with text after its closing quote, a bracket too many, an array left open
// that takes in the lines after it): rather than report a change the reader would not see,
// or lose another setting, the edit is refused and the file stays as it was.
ConfigEditor::Result checked(ConfigEditor::Result edited, const QString& key, QStringView before,
                             const QStringList& expected)
{
    if (!edited) return edited;
    RootConfig was = RootConfig::parse(before);
    RootConfig now = RootConfig::parse(*edited);
    if (QStringList* list = listOf(now, key)) {
        if (*list != expected) return std::unexpected(ConfigEditError::unreadable(key));
        list->clear();
        listOf(was, key)->clear();
    }
    const auto others = [](const RootConfig& c) {
        return std::tuple(c.ignore, c.promote, c.blogs, c.follow, c.notSites, c.editor, c.tasks);
    };
    if (others(was) != others(now)) return std::unexpected(ConfigEditError::unreadable(key));
    return edited;
}

// A task table as the reader takes it, wherever it stands in the file.
auto tableReading(const RootConfig::TaskEntry& entry)
{
    return std::tuple(entry.glob, entry.shape, entry.kind, entry.pattern, entry.problem,
                      entry.format);
}

// The settings outside the task tables.
auto listsReading(const RootConfig& config)
{
    return std::tuple(config.ignore, config.promote, config.blogs, config.follow, config.notSites,
                      config.editor);
}

// An edit of the task tables succeeds only when the reader then sees the tables `expected`
// (in the file's order) and every list as before: an array left open, or a table that
// reaches past what the editor takes for its end, would otherwise swallow or reveal lines.
// The refusal names the array that stands in the way, when one is open at the end.
ConfigEditor::Result checkedTables(ConfigEditor::Result edited, QStringView before,
                                   const std::vector<RootConfig::TaskEntry>& expected)
{
    if (!edited) return edited;
    const RootConfig was = RootConfig::parse(before);
    const RootConfig now = RootConfig::parse(*edited);
    bool same = listsReading(was) == listsReading(now) && now.taskEntries.size() == expected.size();
    for (size_t i = 0; same && i < expected.size(); ++i)
        same = tableReading(now.taskEntries[i]) == tableReading(expected[i]);
    if (same) return edited;
    const auto open = RootConfig::layout(before).openArray;
    return std::unexpected(ConfigEditError::unreadable(open.value_or(QStringLiteral("tasks"))));
}

QStringList arrayBlock(const QString& firstLine, const QStringList& entries)
{
    QStringList block{firstLine};
    for (const QString& entry : entries) block << QStringLiteral("  ") + entry + u',';
    block << QStringLiteral("]");
    return block;
}

QStringList quotedAll(const QStringList& values)
{
    QStringList result;
    for (const QString& value : values) result << ConfigEditor::quoted(value);
    return result;
}

void insertLines(Lines& lines, qsizetype at, const QStringList& contents, const QString& terminator)
{
    Lines fresh;
    for (const QString& content : contents) fresh.emplace_back(content, terminator);
    lines.insert(lines.begin() + at, fresh.begin(), fresh.end());
}

// Rewrites the entries of a key's array: drops those in `drop`, or replaces those reading as
// `oldValue` by the quoted `newValue`.
ConfigEditor::Result rewrite(const QString& key, QStringView source, const QSet<QString>& drop,
                             const std::optional<std::pair<QString, QString>>& replacement)
{
    TextLines text(source);
    const auto lines = arrayLines(RootConfig::layout(source), key);
    if (!lines || !*lines) return std::unexpected(ConfigEditError::unreadable(key));
    const qsizetype k = (*lines)->first;
    const qsizetype e = (*lines)->last;
    std::vector<qsizetype> deletions;
    for (qsizetype j = k; j <= e; ++j) {
        const QString& content = text[j];
        const QString code = RootConfig::stripComment(content);
        const QString comment = content.mid(code.size());
        qsizetype start = 0;
        if (j == k) {
            const qsizetype open = code.indexOf(u'[');
            start = open < 0 ? code.size() : open + 1;
        }
        qsizetype end = code.size();
        if (j == e) {
            const qsizetype close = code.lastIndexOf(u']');
            end = close < 0 ? code.size() : close;
        }
        if (end < start) continue;
        const QStringView region = QStringView(code).mid(start, end - start);
        const QStringList entries = splitEntries(region);
        if (entries.isEmpty()) continue;
        QStringList kept;
        bool changed = false;
        for (const QString& entry : entries) {
            const QString trimmed = trimmingWhitespace(entry);
            const RootConfig::Value value = RootConfig::value(trimmed);
            const bool isString = value.kind == RootConfig::Value::Kind::string;
            if (isString && drop.contains(value.string)) {
                changed = true;
            } else if (isString && replacement && value.string == replacement->first) {
                kept << ConfigEditor::quoted(replacement->second);
                changed = true;
            } else {
                kept << trimmed;
            }
        }
        if (!changed) continue;
        if (j != k && j != e && kept.isEmpty()) {
            deletions.push_back(j);
            continue;
        }
        QString rebuilt = code.first(start);
        if (j != k) rebuilt += leadingIndent(region);
        rebuilt += kept.join(QStringLiteral(", "));
        if (j != e && trimmingWhitespace(region).endsWith(u',') && !kept.isEmpty()) rebuilt += u',';
        if (!kept.isEmpty()) rebuilt += trailingIndent(region);
        rebuilt += QStringView(code).mid(end);
        rebuilt += comment;
        text[j] = rebuilt;
    }
    for (auto it = deletions.rbegin(); it != deletions.rend(); ++it)
        text.lines.erase(text.lines.begin() + *it);
    return text.text();
}

// The lines [header, end) of the task table whose header is on `line` with the given glob.
std::optional<LineRange> taskRange(int line, const std::optional<QString>& glob,
                                   const TextLines& text, QStringView source)
{
    if (line < 0 || line >= text.count() || codeOf(text[line]) != QStringLiteral("[[tasks]]"))
        return std::nullopt;
    const RootConfig config = RootConfig::parse(source);
    const bool found = std::any_of(config.taskEntries.begin(), config.taskEntries.end(),
                                   [&](const RootConfig::TaskEntry& entry) {
                                       return entry.line == line && entry.glob == glob;
                                   });
    if (!found) return std::nullopt;
    qsizetype end = line + 1;
    while (end < text.count() && !codeOf(text[end]).startsWith(u'[')) ++end;
    return LineRange{line, end};
}

}  // namespace

QString ConfigEditor::quoted(QStringView value)
{
    return QuotedText::quoted(value, QuotedText::CarriageReturn::unicode);
}

QString ConfigEditor::newFile(const QString& key, const QStringList& values)
{
    return arrayBlock(key + QStringLiteral(" = ["), quotedAll(values)).join(u'\n') + u'\n';
}

QString ConfigEditor::newFile(const QStringList& ignoring)
{
    return newFile(QStringLiteral("ignore"), ignoring);
}

QString ConfigEditor::newFile(const QString& glob, TaskShape shape, ItemKind kind)
{
    return taskTable(glob, shape, kind).join(u'\n') + u'\n';
}

QStringList ConfigEditor::taskTable(const QString& glob, TaskShape shape, ItemKind kind)
{
    return {QStringLiteral("[[tasks]]"), QStringLiteral("glob = ") + quoted(glob),
            QStringLiteral("shape = ") + quoted(toRaw(shape)),
            QStringLiteral("kind = ") + quoted(toRaw(kind))};
}

namespace {

// The key is not in the file yet: its array goes before the first table, or at the end.
QString addingKey(TextLines& text, const QString& key, const QStringList& fresh, const QString& eol,
                  std::optional<qsizetype> firstHeader)
{
    const QStringList block = arrayBlock(key + QStringLiteral(" = ["), quotedAll(fresh));
    if (firstHeader) {
        insertLines(text.lines, *firstHeader, block + QStringList{QString()}, eol);
        return finish(text, eol);
    }
    if (!text.lines.empty() && text.lines.back().terminator.isEmpty())
        text.lines.back().terminator = eol;
    insertLines(text.lines, text.count(), block, eol);
    return finish(text, eol);
}

// The array stands on the key's one line `e`: it is written again over several lines, one entry
// each, the line's comment kept after the opening bracket.
ConfigEditor::Result addingToOneLine(TextLines& text, qsizetype e, const QString& key,
                                     const QStringList& fresh, const QString& eol)
{
    const QString& content = text[e];
    const QString code = RootConfig::stripComment(content);
    const QString comment = trimmingWhitespace(QStringView(content).mid(code.size()));
    const qsizetype open = code.indexOf(u'[');
    const qsizetype close = code.lastIndexOf(u']');
    if (open < 0 || close < 0 || close < open)
        return std::unexpected(ConfigEditError::unreadable(key));
    QString first = trimmingWhitespace(QStringView(code).first(open)) + QStringLiteral(" [");
    if (!comment.isEmpty()) first += u' ' + comment;
    QStringList entries;
    for (const QString& entry : splitEntries(QStringView(code).mid(open + 1, close - open - 1)))
        entries << trimmingWhitespace(entry);
    entries << quotedAll(fresh);
    const QString terminator = text.lines[size_t(e)].terminator;
    text.lines.erase(text.lines.begin() + e);
    // An unterminated last line ends only the block's last line.
    const QStringList block = arrayBlock(first, entries);
    insertLines(text.lines, e, block, terminator.isEmpty() ? eol : terminator);
    text.lines[size_t(e + block.size() - 1)].terminator = terminator;
    return finish(text, eol);
}

// The array runs from the key's line `k` to its closing line `e`: the new entries go before the
// closing line, indented like the line above it.
QString addingToSeveralLines(TextLines& text, qsizetype k, qsizetype e, const QStringList& fresh,
                             const QString& eol)
{
    // The last line with an entry before the closing line gets its comma.
    qsizetype last = e - 1;
    while (last > k && codeOf(text[last]).isEmpty()) --last;
    const QString lastCode = codeOf(text[last]);
    if (!lastCode.isEmpty() && !lastCode.endsWith(u',') && !lastCode.endsWith(u'[')) {
        QString& content = text[last];
        const QString code = RootConfig::stripComment(content);
        if (code.size() == content.size()) {
            content += u',';
        } else {
            // Keep the comma out of the comment.
            qsizetype at = code.size();
            while (at > 0 && isBlankOrTab(code[at - 1])) --at;
            content.insert(at, u',');
        }
    }
    const QString indent = leadingIndent(text[e - 1]);
    QStringList added;
    for (const QString& value : fresh) added << indent + ConfigEditor::quoted(value) + u',';
    insertLines(text.lines, e, added, eol);
    return finish(text, eol);
}

// The text with the values appended to the key's array (made when missing).
ConfigEditor::Result appended(const QStringList& fresh, const QString& key, QStringView source)
{
    TextLines text(source);
    const QString eol = text.newline();
    const RootConfig::Layout layout = RootConfig::layout(source);
    const auto lines = arrayLines(layout, key);
    if (!lines) return std::unexpected(lines.error());
    if (!*lines) return addingKey(text, key, fresh, eol, layout.firstHeader);
    const qsizetype k = (*lines)->first;
    const qsizetype e = (*lines)->last;
    if (!text[e].contains(u']')) return std::unexpected(ConfigEditError::unreadable(key));
    if (e == k) return addingToOneLine(text, e, key, fresh, eol);
    return addingToSeveralLines(text, k, e, fresh, eol);
}

}  // namespace

ConfigEditor::Result ConfigEditor::add(const QStringList& values, const QString& key,
                                       QStringView source)
{
    const QStringList current = currentValues(key, source);
    QStringList fresh;
    for (const QString& value : values)
        if (!current.contains(value)) fresh << value;
    if (fresh.isEmpty()) return std::unexpected(ConfigEditError::nothingToChange());
    return checked(appended(fresh, key, source), key, source, current + fresh);
}

ConfigEditor::Result ConfigEditor::addIgnores(const QStringList& values, QStringView text)
{
    return add(values, QStringLiteral("ignore"), text);
}

ConfigEditor::Result ConfigEditor::remove(const QStringList& values, const QString& key,
                                          QStringView text)
{
    const QStringList current = currentValues(key, text);
    QSet<QString> drop;
    for (const QString& value : values)
        if (current.contains(value)) drop.insert(value);
    if (drop.isEmpty()) return std::unexpected(ConfigEditError::nothingToChange());
    QStringList expected;
    for (const QString& value : current)
        if (!drop.contains(value)) expected << value;
    return checked(rewrite(key, text, drop, std::nullopt), key, text, expected);
}

ConfigEditor::Result ConfigEditor::removeIgnores(const QStringList& values, QStringView text)
{
    return remove(values, QStringLiteral("ignore"), text);
}

ConfigEditor::Result ConfigEditor::replace(const QString& oldValue, const QString& newValue,
                                           const QString& key, QStringView text)
{
    const QStringList current = currentValues(key, text);
    if (!current.contains(oldValue) || oldValue == newValue)
        return std::unexpected(ConfigEditError::nothingToChange());
    if (current.contains(newValue)) return remove({oldValue}, key, text);
    QStringList expected = current;
    for (QString& value : expected)
        if (value == oldValue) value = newValue;
    return checked(rewrite(key, text, {}, std::pair{oldValue, newValue}), key, text, expected);
}

ConfigEditor::Result ConfigEditor::addTask(const QString& glob, TaskShape shape, ItemKind kind,
                                           QStringView source)
{
    TextLines text(source);
    const QString eol = text.newline();
    if (!text.lines.empty()) {
        TextLines::Line& last = text.lines.back();
        if (last.terminator.isEmpty()) last.terminator = eol;
        if (!trimmingWhitespace(last.content).isEmpty()) text.lines.emplace_back(QString(), eol);
    }
    insertLines(text.lines, text.count(), taskTable(glob, shape, kind), eol);
    std::vector<RootConfig::TaskEntry> expected = RootConfig::parse(source).taskEntries;
    expected.push_back(RootConfig::parse(newFile(glob, shape, kind)).taskEntries.front());
    return checkedTables(finish(text, eol), source, expected);
}

ConfigEditor::Result ConfigEditor::removeTask(int line, const std::optional<QString>& glob,
                                              QStringView source)
{
    TextLines text(source);
    const auto range = taskRange(line, glob, text, source);
    if (!range) return std::unexpected(ConfigEditError::taskChanged());
    text.lines.erase(text.lines.begin() + range->lower, text.lines.begin() + range->upper);
    const qsizetype at = range->lower;
    if (at == text.count() && at > 0 && trimmingWhitespace(text[at - 1]).isEmpty())
        text.lines.erase(text.lines.begin() + (at - 1));
    std::vector<RootConfig::TaskEntry> expected = RootConfig::parse(source).taskEntries;
    std::erase_if(expected, [&](const RootConfig::TaskEntry& entry) { return entry.line == line; });
    return checkedTables(text.text(), source, expected);
}

ConfigEditor::Result ConfigEditor::setShape(TaskShape shape, int line,
                                            const std::optional<QString>& glob, QStringView source)
{
    TextLines text(source);
    const QString eol = text.newline();
    const auto range = taskRange(line, glob, text, source);
    if (!range) return std::unexpected(ConfigEditError::taskChanged());
    const QString shapeLine = QStringLiteral("shape = ") + quoted(toRaw(shape));
    std::vector<RootConfig::TaskEntry> expected = RootConfig::parse(source).taskEntries;
    std::optional<qsizetype> shapeAt;  // the line the reader takes the shape from
    for (RootConfig::TaskEntry& entry : expected) {
        if (entry.line != line) continue;
        if (entry.lines.contains(QStringLiteral("shape")))
            shapeAt = entry.lines.value(QStringLiteral("shape"));
        QString table = QStringLiteral("[[tasks]]\nshape = ") + quoted(toRaw(shape)) + u'\n';
        if (entry.glob) table += QStringLiteral("glob = ") + quoted(*entry.glob) + u'\n';
        if (entry.kind) table += QStringLiteral("kind = ") + quoted(*entry.kind) + u'\n';
        if (entry.pattern) table += QStringLiteral("pattern = ") + quoted(*entry.pattern) + u'\n';
        entry = RootConfig::parse(table).taskEntries.front();
    }

    std::optional<qsizetype> globAt;
    for (qsizetype i = range->lower + 1; i < range->upper && !globAt; ++i)
        if (keyOf(text[i]) == QStringLiteral("glob")) globAt = i;
    if (shapeAt) {
        QString& content = text[*shapeAt];
        const QString code = RootConfig::stripComment(content);
        const QString comment = trimmingWhitespace(QStringView(content).mid(code.size()));
        QString rebuilt = leadingIndent(content) + shapeLine;
        if (!comment.isEmpty()) rebuilt += u' ' + comment;
        content = rebuilt;
        return checkedTables(text.text(), source, expected);
    }
    const qsizetype after = globAt.value_or(range->lower);
    const bool atEnd = after + 1 == text.count() && text.lines.back().terminator.isEmpty();
    insertLines(text.lines, after + 1, {leadingIndent(text[after]) + shapeLine}, eol);
    if (atEnd) text.lines.back().terminator.clear();  // the file still ends without a line break
    return checkedTables(finish(text, eol), source, expected);
}

}  // namespace quorlen

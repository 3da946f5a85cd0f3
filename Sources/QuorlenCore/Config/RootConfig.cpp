/*
 * Turns settings text into a config in two passes. The first walks the lines, joins an array
 * spread over several of them into one text, stores top-level values and collects the task tables;
 * the second checks each table and makes a format or a problem of it. Parsing and layout share the
 * first pass, so the recorded positions come from the same reading as the values. Input that can't
 * be used is skipped or listed as a problem, and the reading goes on.
 */
#include "Config/RootConfig.h"

#include "Text/Comment.h"
#include "Text/CoreLog.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"

namespace quorlen {

namespace {

QString editorProblem(const QString& value)
{
    QStringList ids;
    for (const Editor editor : allCases<Editor>()) ids << toRaw(editor);
    // Both texts go in with one call, so a "%2" inside the user's value is not taken for a place
    // marker.
    return QStringLiteral("editor \"%1\" isn't one of %2")
        .arg(value, ids.join(QStringLiteral(", ")));
}

// "uXXXX" or "UXXXXXXXX" naming a Unicode scalar, as the editor writes control characters:
// the scalar and the length of the escape after its backslash.
std::optional<std::pair<char32_t, qsizetype>> unicodeEscape(QStringView text)
{
    if (text.isEmpty() || (text[0] != u'u' && text[0] != u'U')) return std::nullopt;
    const qsizetype digits = text[0] == u'u' ? 4 : 8;
    const auto value = QuotedText::hexScalar(text.mid(1), digits);
    if (!value) return std::nullopt;
    // The length counts the letter and its digits, 5 or 9; the caller adds the backslash.
    return std::pair{*value, 1 + digits};
}

// `pattern` is a TaskShape case, but a table gets it by writing a pattern key, so it is refused as
// a shape name.
bool isShapeName(const QString& shape)
{
    const auto parsed = fromRaw<TaskShape>(shape);
    return parsed && *parsed != TaskShape::pattern;
}

}  // namespace

QString RootConfig::stripComment(QStringView line)
{
    return Comment::stripped(line, Comment::Syntax::toml).toString();
}

bool RootConfig::bracketsClosed(QStringView text)
{
    // Brackets inside quotes don't count: `["a]"` stays open at depth 1. A stray "]" takes the
    // depth below 0, which still reads as closed.
    int depth = 0;
    QuotedStrings strings;
    for (const QChar c : text) {
        if (strings.holds(c)) continue;
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            --depth;
        }
    }
    return depth <= 0;
}

std::optional<std::pair<QString, QStringView>> RootConfig::scanString(QStringView text)
{
    // Everything before the first quote is skipped, which is how commas and spaces between array
    // items are passed over.
    qsizetype i = 0;
    while (i < text.size() && !QuotedStrings::isQuote(text[i])) ++i;
    if (i == text.size()) return std::nullopt;
    const QChar quote = text[i++];
    QString collected;
    while (i < text.size()) {
        const QChar c = text[i];
        // The rest is a view into the caller's text, so that text must outlive it.
        if (c == quote) return std::pair{collected, text.mid(i + 1)};
        if (c == u'\\' && quote == u'"' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (const auto scalar = unicodeEscape(text.mid(i + 1))) {
                collected += QString::fromUcs4(&scalar->first, 1);
                i += 1 + scalar->second;
                continue;
            }
            collected += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
            i += 2;
            continue;
        }
        collected += c;
        ++i;
    }
    // The closing quote never came, so the collected part is dropped.
    return std::nullopt;
}

RootConfig::Value RootConfig::value(QStringView text)
{
    const QString trimmed = trimmingWhitespace(text);
    if (trimmed.startsWith(u'[')) {
        QStringList items;
        QStringView rest = QStringView(trimmed).mid(1);
        // Only quoted strings become items: `[1, "a"]` gives one item, and `[1, 2]` an empty array
        // rather than `other`. Nested brackets are flattened.
        while (auto scanned = scanString(rest)) {
            items << scanned->first;
            rest = scanned->second;
        }
        return Value::makeArray(items);
    }
    if (auto scanned = scanString(trimmed)) return Value::makeString(scanned->first);
    return Value::makeOther();
}

bool RootConfig::TaskEntry::needsShape() const
{
    // A pattern takes precedence over a shape in `taskFormat`, so choosing a shape changes nothing
    // for a table that has one.
    if (!problem || !glob || pattern) return false;
    return !shape || !fromRaw<TaskShape>(*shape) || *shape == QStringLiteral("pattern");
}

int RootConfig::TaskEntry::problemLine() const
{
    if (!problem || !glob) return line;
    QString key;
    if (shape && (!fromRaw<TaskShape>(*shape) || *shape == QStringLiteral("pattern")))
        key = QStringLiteral("shape");
    else if (kind && !fromRaw<ItemKind>(*kind))
        key = QStringLiteral("kind");
    else if (pattern)
        key = QStringLiteral("pattern");
    else
        return line;
    return lines.value(key, line);
}

namespace {

// A top-level key's value, kept when it is one the settings file knows.
void storeTopLevel(RootConfig& config, const QString& key, const RootConfig::Value& value)
{
    using Kind = RootConfig::Value::Kind;
    if (value.kind == Kind::array) {
        if (key == QStringLiteral("ignore"))
            config.ignore = value.array;
        else if (key == QStringLiteral("promote"))
            config.promote = value.array;
        else if (key == QStringLiteral("blogs"))
            config.blogs = value.array;
        else if (key == QStringLiteral("follow"))
            config.follow = value.array;
        else if (key == QStringLiteral("not_sites"))
            config.notSites = value.array;
        else
            qCDebug(lcCore) << "settings file: passing over the array" << key;
    } else if (value.kind == Kind::string && key == QStringLiteral("editor")) {
        // An unknown editor adds a problem and leaves a valid one from an earlier line in place.
        if (const auto editor = fromRaw<Editor>(value.string))
            config.editor = editor;
        else
            config.problems << editorProblem(value.string);
    } else {
        // Known keys with the wrong kind of value end here too, such as `ignore = "tmp"`.
        qCDebug(lcCore) << "settings file: passing over the key" << key;
    }
}

// A task table while the lines are read.
struct PendingTable {
    // Inserting replaces, so the last value written for a key wins.
    QMap<QString, RootConfig::Value> values;
    int line = 0;
    QMap<QString, int> lines;

    // The key's value when it is a string.
    std::optional<QString> string(const QString& key) const
    {
        // A value of another kind counts as absent: `glob = 5` leads to "needs a glob".
        const auto it = values.constFind(key);
        if (it == values.constEnd() || it->kind != RootConfig::Value::Kind::string)
            return std::nullopt;
        return it->string;
    }
};

// What one `[[tasks]]` table makes: its format, or the problem that keeps it from being used.
std::pair<std::optional<TaskFormat>, std::optional<QString>> taskFormat(
    const RootConfig::TaskEntry& entry)
{
    const std::optional<ItemKind> kind =
        entry.kind ? fromRaw<ItemKind>(*entry.kind) : std::optional(ItemKind::todo);
    if (!entry.glob) return {std::nullopt, QStringLiteral("needs a glob")};
    if (!kind) return {std::nullopt, QStringLiteral("unknown kind \"%1\"").arg(*entry.kind)};
    // The pattern is tried before the shape, so a table with both uses its pattern and its shape
    // goes unread here.
    if (entry.pattern) {
        auto linePattern = LinePattern::make(*entry.pattern);
        if (linePattern) return {TaskFormat(Glob(*entry.glob), std::move(*linePattern), *kind), {}};
        if (linePattern.error().kind == LinePattern::Problem::Kind::invalid)
            return {std::nullopt, QStringLiteral("the pattern isn't a valid regex")};
        return {std::nullopt, QStringLiteral("the pattern needs a (?<text>...) group")};
    }
    if (!entry.shape) return {std::nullopt, QStringLiteral("needs a shape or a pattern")};
    if (!isShapeName(*entry.shape))
        return {std::nullopt, QStringLiteral("unknown shape \"%1\"").arg(*entry.shape)};
    return {TaskFormat(Glob(*entry.glob), *fromRaw<TaskShape>(*entry.shape), *kind), {}};
}

// Reads the lines: top-level keys go straight into `config`; the task tables are returned.
// With a layout, where each top-level setting stands is recorded in it.
std::vector<PendingTable> readLines(QStringView toml, RootConfig& config,
                                    RootConfig::Layout* layout = nullptr)
{
    using Value = RootConfig::Value;
    QString table;  // the table the lines belong to now; empty at the top level
    std::vector<PendingTable> tables;
    std::optional<std::pair<QString, QString>> pending;  // key, collected text
    qsizetype pendingLine = 0;                           // the pending key's line

    const auto store = [&](const QString& key, const Value& value, qsizetype first,
                           qsizetype last) {
        if (table == QStringLiteral("tasks")) {
            // A single-bracket `[tasks]` sets the table name without opening a table, so there may
            // be none yet to take the key.
            if (!tables.empty()) tables.back().values.insert(key, value);
        } else if (table.isEmpty()) {
            storeTopLevel(config, key, value);
            if (layout) {
                const bool array = value.kind == Value::Kind::array;
                layout->lastSetting[key] = {first, last, array};
                // Kept apart from the last setting: after `ignore = ["a"]` and then `ignore =
                // "b"`, the config still holds the array, and this entry still points at its line.
                if (array) layout->lastArray[key] = {first, last, array};
            }
        }
    };

    const QStringList contents = TextLines(toml).contents();
    for (qsizetype index = 0; index < contents.size(); ++index) {
        // Comments go before lines are joined; otherwise a "#" inside a multi-line array would
        // hide the lines after it.
        const QString code = trimmingWhitespace(RootConfig::stripComment(contents[index]));
        // This comes before the header test, so a line such as `["x"]` inside an open array is not
        // taken for a table header.
        if (pending) {
            // An open array takes every line until its brackets balance.
            pending->second += u' ';
            pending->second += code;
            if (RootConfig::bracketsClosed(pending->second)) {
                store(pending->first, RootConfig::value(pending->second), pendingLine, index);
                pending.reset();
            }
            continue;
        }
        if (code.isEmpty()) continue;
        if (code.startsWith(u'[')) {
            // "[[tasks]]" opens one more task table; any other header leaves the top level.
            table = trimming(code, u"[] ");
            if (layout && !layout->firstHeader) layout->firstHeader = index;
            if (code.startsWith(QStringLiteral("[[")) && table == QStringLiteral("tasks"))
                tables.push_back({{}, int(index), {}});
            continue;
        }
        // The first "=" splits the line, so later ones stay in the value.
        const qsizetype equals = code.indexOf(u'=');
        if (equals < 0) {
            qCDebug(lcCore) << "settings file: passing over line" << index + 1;
            continue;
        }
        // Quotes around the key are dropped, so `"ignore"` and `ignore` are the same key.
        const QString key = trimming(trimmingWhitespace(QStringView(code).first(equals)), u"\"'");
        const QString valueText = trimmingWhitespace(QStringView(code).mid(equals + 1));
        // Recorded before the value is complete, so a multi-line array is listed under its key's
        // line, not its closing one.
        if (table == QStringLiteral("tasks") && !tables.empty())
            tables.back().lines.insert(key, int(index));
        if (valueText.startsWith(u'[') && !RootConfig::bracketsClosed(valueText)) {
            pending = std::pair{key, valueText};
            pendingLine = index;
            continue;
        }
        store(key, RootConfig::value(valueText), index, index);
    }
    // An array still open at the end is not stored, so the config keeps any earlier value of that
    // key.
    if (pending && layout) {
        layout->openArray = pending->first;
        // An open top-level key was still set, to nothing the reader keeps.
        if (table.isEmpty())
            layout->lastSetting[pending->first] = {pendingLine, contents.size() - 1, false};
    }
    return tables;
}

}  // namespace

RootConfig::Layout RootConfig::layout(QStringView toml)
{
    RootConfig config;
    Layout layout;
    // The config is filled only because the reader needs one, and is then discarded.
    readLines(toml, config, &layout);
    return layout;
}

RootConfig RootConfig::parse(QStringView toml)
{
    RootConfig config;
    // First the lines: top-level keys go straight into the config, task tables are collected.
    const std::vector<PendingTable> tables = readLines(toml, config);
    // Then each task table becomes a format, or an entry with its problem.
    for (size_t n = 0; n < tables.size(); ++n) {
        const PendingTable& table = tables[n];
        TaskEntry entry;
        entry.line = table.line;
        entry.glob = table.string(QStringLiteral("glob"));
        entry.shape = table.string(QStringLiteral("shape"));
        entry.kind = table.string(QStringLiteral("kind"));
        entry.pattern = table.string(QStringLiteral("pattern"));
        entry.lines = table.lines;
        auto [format, problem] = taskFormat(entry);
        if (problem) {
            entry.problem = problem;
            // The number counts every task table from 1, valid ones included, so it matches the
            // table's place in the file.
            config.problems << QStringLiteral("tasks #%1: %2").arg(n + 1).arg(*problem);
        } else {
            entry.format = format;
            // Only usable tables are added here, while `taskEntries` gets them all, so indexes in
            // the two lists can differ.
            config.tasks.push_back(*format);
        }
        config.taskEntries.push_back(std::move(entry));
    }
    return config;
}

}  // namespace quorlen

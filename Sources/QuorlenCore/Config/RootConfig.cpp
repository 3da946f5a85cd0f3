#include "Config/RootConfig.h"

#include "Text/QuotedText.h"
#include "Text/TextLines.h"

namespace quorlen {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

// Follows quoted strings character by character, as the string reader sees them: inside double
// quotes a backslash escapes the next character, so an escaped quote does not end the string
// (otherwise a value holding one would keep its array open to the end of the file).
class QuotedStrings {
public:
    // Whether `c`, the next character, belongs to a quoted string (its quotes included).
    bool holds(QChar c)
    {
        if (escaped_) {
            escaped_ = false;
            return true;
        }
        if (!quote_.isNull()) {
            if (c == u'\\' && quote_ == u'"')
                escaped_ = true;
            else if (c == quote_)
                quote_ = QChar();
            return true;
        }
        if (!isQuote(c)) return false;
        quote_ = c;
        return true;
    }

private:
    QChar quote_;  // null outside quotes
    bool escaped_ = false;
};

// A task table while the lines are read.
struct PendingTable {
    QMap<QString, RootConfig::Value> values;
    int line = 0;
    QMap<QString, int> lines;
};

std::optional<QString> stringField(const PendingTable& table, const QString& key)
{
    const auto it = table.values.constFind(key);
    if (it == table.values.constEnd() || it->kind != RootConfig::Value::Kind::string)
        return std::nullopt;
    return it->string;
}

QString editorProblem(const QString& value)
{
    QStringList ids;
    for (const Editor editor : allCases<Editor>()) ids << toRaw(editor);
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
    return std::pair{*value, 1 + digits};
}

bool isShapeName(const QString& shape)
{
    const auto parsed = fromRaw<TaskShape>(shape);
    return parsed && *parsed != TaskShape::pattern;
}

}  // namespace

QString RootConfig::stripComment(QStringView line)
{
    QuotedStrings strings;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (!strings.holds(line[i]) && line[i] == u'#') return line.first(i).toString();
    }
    return line.toString();
}

bool RootConfig::bracketsClosed(QStringView text)
{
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
    qsizetype i = 0;
    while (i < text.size() && !isQuote(text[i])) ++i;
    if (i == text.size()) return std::nullopt;
    const QChar quote = text[i++];
    QString collected;
    while (i < text.size()) {
        const QChar c = text[i];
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
    return std::nullopt;
}

RootConfig::Value RootConfig::value(QStringView text)
{
    const QString trimmed = trimmingWhitespace(text);
    if (trimmed.startsWith(u'[')) {
        QStringList items;
        QStringView rest = QStringView(trimmed).mid(1);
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

RootConfig RootConfig::parse(QStringView toml)
{
    RootConfig config;
    QString table;
    std::vector<PendingTable> tables;
    std::optional<std::pair<QString, QString>> pending;  // key, collected text

    const auto store = [&](const QString& key, const Value& value) {
        if (table == QStringLiteral("tasks")) {
            if (!tables.empty()) tables.back().values.insert(key, value);
            return;
        }
        if (!table.isEmpty()) return;
        if (value.kind == Value::Kind::array) {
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
        } else if (value.kind == Value::Kind::string && key == QStringLiteral("editor")) {
            if (const auto editor = fromRaw<Editor>(value.string))
                config.editor = editor;
            else
                config.problems << editorProblem(value.string);
        }
    };

    const QStringList contents = TextLines(toml).contents();
    for (qsizetype index = 0; index < contents.size(); ++index) {
        const QString code = trimmingWhitespace(stripComment(contents[index]));
        if (pending) {
            // An open array takes every line until its brackets balance.
            pending->second += u' ';
            pending->second += code;
            if (bracketsClosed(pending->second)) {
                store(pending->first, value(pending->second));
                pending.reset();
            }
            continue;
        }
        if (code.isEmpty()) continue;
        if (code.startsWith(QStringLiteral("[["))) {
            table = trimming(code, u"[] ");
            if (table == QStringLiteral("tasks")) tables.push_back({{}, int(index), {}});
            continue;
        }
        if (code.startsWith(u'[')) {
            table = trimming(code, u"[] ");
            continue;
        }
        const qsizetype equals = code.indexOf(u'=');
        if (equals < 0) continue;
        const QString key = trimming(trimmingWhitespace(QStringView(code).first(equals)), u"\"'");
        const QString valueText = trimmingWhitespace(QStringView(code).mid(equals + 1));
        if (table == QStringLiteral("tasks") && !tables.empty())
            tables.back().lines.insert(key, int(index));
        if (valueText.startsWith(u'[') && !bracketsClosed(valueText)) {
            pending = std::pair{key, valueText};
            continue;
        }
        store(key, value(valueText));
    }

    for (size_t n = 0; n < tables.size(); ++n) {
        const PendingTable& pendingTable = tables[n];
        TaskEntry entry;
        entry.line = pendingTable.line;
        entry.glob = stringField(pendingTable, QStringLiteral("glob"));
        entry.shape = stringField(pendingTable, QStringLiteral("shape"));
        entry.kind = stringField(pendingTable, QStringLiteral("kind"));
        entry.pattern = stringField(pendingTable, QStringLiteral("pattern"));
        entry.lines = pendingTable.lines;

        std::optional<QString> problem;
        std::optional<TaskFormat> format;
        const std::optional<ItemKind> kind =
            entry.kind ? fromRaw<ItemKind>(*entry.kind) : std::optional(ItemKind::todo);
        if (!entry.glob) {
            problem = QStringLiteral("needs a glob");
        } else if (!kind) {
            problem = QStringLiteral("unknown kind \"%1\"").arg(*entry.kind);
        } else if (entry.pattern) {
            auto linePattern = LinePattern::make(*entry.pattern);
            if (linePattern)
                format = TaskFormat(Glob(*entry.glob), std::move(*linePattern), *kind);
            else if (linePattern.error().kind == LinePattern::Problem::Kind::invalid)
                problem = QStringLiteral("the pattern isn't a valid regex");
            else
                problem = QStringLiteral("the pattern needs a (?<text>...) group");
        } else if (!entry.shape) {
            problem = QStringLiteral("needs a shape or a pattern");
        } else if (!isShapeName(*entry.shape)) {
            problem = QStringLiteral("unknown shape \"%1\"").arg(*entry.shape);
        } else {
            format = TaskFormat(Glob(*entry.glob), *fromRaw<TaskShape>(*entry.shape), *kind);
        }

        if (problem) {
            entry.problem = problem;
            config.problems << QStringLiteral("tasks #%1: %2").arg(n + 1).arg(*problem);
        } else {
            entry.format = format;
            config.tasks.push_back(*format);
        }
        config.taskEntries.push_back(std::move(entry));
    }
    return config;
}

}  // namespace quorlen

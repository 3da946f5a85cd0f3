#include "Mutations/FrontMatterEditor.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Text/LineSplit.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"

#include <optional>

namespace quorlen::FrontMatterEditor {

namespace {

using Sentence = std::expected<QString, QString>;

std::unexpected<Refusal> refusing(QString sentence)
{
    return std::unexpected(Refusal::notApplicable(std::move(sentence)));
}

bool hasLineBreak(QStringView text)
{
    for (const QChar c : text) {
        if (LineSplit::isBreak(c, LineSplit::Breaks::withFeeds)) return true;
    }
    return false;
}

bool isBlankChar(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t';
}

// ASCII digits with an optional sign, or exactly "true" or "false".
bool isBare(QStringView value, FrontMatter::Format format)
{
    if (value == u"true" || value == u"false") return true;
    QStringView digits = value;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty()) return false;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') return false;
    }
    if (format == FrontMatter::Format::toml) {
        // TOML integers have no leading zeros and fit 64 bits; anything else stays a string.
        if (digits.size() > 1 && digits.front() == u'0') return false;
        bool ok = false;
        static_cast<void>(value.toLongLong(&ok));
        if (!ok) return false;
    }
    return true;
}

// Whether the reader gives exactly `value`, and no list, for this written value.
bool readsBack(QStringView written, QStringView value)
{
    const QString raw = trimmingWhitespace(written);
    return FrontMatter::unquote(raw) == value && !FrontMatter::inlineList(raw);
}

// A YAML plain scalar that stays one string: no indicator at its start, no ": " mapping and
// no " #" comment inside.
bool isPlainYaml(QStringView value)
{
    if (value.isEmpty()) return true;
    static const QString indicators = QStringLiteral("[]{},#&*!|>'\"%@`");
    const QChar first = value.front();
    if (indicators.contains(first)) return false;
    if ((first == u'-' || first == u'?' || first == u':') &&
        (value.size() == 1 || isBlankChar(value[1])))
        return false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u':' && (i + 1 == value.size() || isBlankChar(value[i + 1]))) return false;
        if (value[i] == u'#' && i > 0 && isBlankChar(value[i - 1])) return false;
    }
    return true;
}

// Whether the value can stand between two `quote` characters without any escape.
bool fitsQuotes(QStringView value, QChar quote, FrontMatter::Format format)
{
    if (value.contains(quote)) return false;
    if (quote == u'"' && value.contains(u'\\')) return false;
    if (format == FrontMatter::Format::toml) {
        for (const QChar c : value) {
            if (isControl(c)) return false;
        }
    }
    return readsBack(quote + value.toString() + quote, value);
}

// The value between double quotes with its quotes and backslashes escaped: the last resort for
// a value that holds both kinds of quote, as both YAML and TOML read the escapes back.
std::optional<QString> escapedQuotes(QStringView value)
{
    const QString written = u'"' + QuotedText::escaped(value) + u'"';
    if (!readsBack(written, value)) return std::nullopt;
    return written;
}

// The value as it is written after the separator. `oldQuote` is the quote character of the
// value it replaces, when that was quoted.
Sentence written(QStringView value, FrontMatter::Format format, std::optional<QChar> oldQuote)
{
    auto quoted = [&](QChar quote) { return quote + value.toString() + quote; };
    if (oldQuote) {
        if (fitsQuotes(value, *oldQuote, format)) return quoted(*oldQuote);
        const QChar other = *oldQuote == u'"' ? QChar(u'\'') : QChar(u'"');
        if (fitsQuotes(value, other, format)) return quoted(other);
        if (auto escaped = escapedQuotes(value)) return *escaped;
        return std::unexpected(kUnquotableValue.toString());
    }
    if (format == FrontMatter::Format::toml) {
        if (isBare(value, format)) return value.toString();
    } else if (isPlainYaml(value) && readsBack(value, value)) {
        return value.toString();
    }
    if (fitsQuotes(value, u'"', format)) return quoted(u'"');
    if (fitsQuotes(value, u'\'', format)) return quoted(u'\'');
    if (auto escaped = escapedQuotes(value)) return *escaped;
    return std::unexpected(kUnquotableValue.toString());
}

// The bracket depth after reading `text` from `depth`, skipping quoted strings; `quote` carries
// an open string from line to line.
int bracketDepth(QStringView text, int depth, QChar& quote)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quote != QChar()) {
            if (quote == u'"' && c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'#') {
            break;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            --depth;
        }
    }
    return depth;
}

// In TOML, the line after the last line of a value that runs over several lines (an array or a
// multi-line string), so that its closing line goes with it; `first` when it ends on its line.
qsizetype tomlValueEnd(const TextLines& lines, qsizetype first, qsizetype closing,
                       QStringView oldValue)
{
    for (const QStringView delimiter : {QStringView(u"\"\"\""), QStringView(u"'''")}) {
        if (!oldValue.startsWith(delimiter) || oldValue.indexOf(delimiter, 3) >= 0) continue;
        for (qsizetype i = first; i < closing; ++i) {
            if (lines[i].contains(delimiter)) return i + 1;
        }
        return first;
    }
    if (!oldValue.startsWith(u'[')) return first;
    QChar quote;
    int depth = bracketDepth(oldValue, 0, quote);
    for (qsizetype i = first; i < closing && depth > 0; ++i) {
        depth = bracketDepth(lines[i], depth, quote);
        if (depth <= 0) return i + 1;
    }
    return first;
}

QChar separatorOf(FrontMatter::Format format)
{
    return format == FrontMatter::Format::toml ? QChar(u'=') : QChar(u':');
}

Sentence changing(TextLines lines, const FrontMatter& frontMatter, const FrontMatter::Field& field,
                  QStringView value)
{
    if (field.value == value && !field.list) return std::unexpected(alreadySentence(value));

    const QString line = lines[field.line];
    const qsizetype separator = line.indexOf(separatorOf(frontMatter.format));
    if (separator < 0) return std::unexpected(unreadableSentence(field.key));
    qsizetype valueStart = separator + 1;
    while (valueStart < line.size() && isBlankChar(line[valueStart])) ++valueStart;
    QString gap = line.mid(separator + 1, valueStart - separator - 1);
    if (gap.isEmpty()) gap = QStringLiteral(" ");

    const QStringView oldValue = QStringView(line).mid(valueStart);
    std::optional<QChar> oldQuote;
    if (!oldValue.isEmpty() && (oldValue.front() == u'"' || oldValue.front() == u'\''))
        oldQuote = oldValue.front();
    const Sentence newValue = written(value, frontMatter.format, oldQuote);
    if (!newValue) return newValue;

    // The old value's continuation lines go with it; in TOML also the closing line of an array
    // or multi-line string, which would otherwise be left behind and break the file.
    const qsizetype closing = frontMatter.range.upper - 1;
    qsizetype end = field.line + 1;
    if (frontMatter.format == FrontMatter::Format::toml)
        end = tomlValueEnd(lines, end, closing, oldValue);
    while (end < closing && lines[end].startsWith(u' ')) ++end;

    lines[field.line] = line.left(separator + 1) + gap + *newValue;
    if (end > field.line + 1) lines.replace(LineRange{field.line + 1, end}, {});
    return lines.text();
}

Sentence adding(TextLines lines, const FrontMatter& frontMatter, QStringView key, QStringView value)
{
    const Sentence newValue = written(value, frontMatter.format, std::nullopt);
    if (!newValue) return newValue;
    const bool toml = frontMatter.format == FrontMatter::Format::toml;
    const QString line =
        key.toString() + (toml ? QStringLiteral(" = ") : QStringLiteral(": ")) + *newValue;

    qsizetype position = frontMatter.range.upper - 1;
    if (toml) {
        // A key below a table header would belong to that table: top-level keys go above it.
        for (qsizetype i = frontMatter.range.lower + 1; i < position; ++i) {
            if (lines[i].startsWith(u'[')) {
                position = i;
                break;
            }
        }
    }
    lines.replace(LineRange{position, position}, {line});
    return lines.text();
}

struct Read {
    TextLines lines;
    std::optional<FrontMatter> frontMatter;
};

Read reading(QStringView text)
{
    Read read{TextLines(text), std::nullopt};
    read.frontMatter = FrontMatter::make(MarkdownDocument::fromLines(read.lines.contents()));
    return read;
}

std::expected<QString, Refusal> setting(const Read& read, QStringView key, QStringView value)
{
    if (hasLineBreak(key)) return refusing(kLineBreakInKey.toString());
    if (hasLineBreak(value)) return refusing(kLineBreakInValue.toString());
    if (!read.frontMatter) return refusing(kNoFrontMatter.toString());
    const FrontMatter::Field* field = read.frontMatter->field(key);
    const Sentence result = field ? changing(read.lines, *read.frontMatter, *field, value)
                                  : adding(read.lines, *read.frontMatter, key, value);
    if (!result) return refusing(result.error());
    return *result;
}

}  // namespace

QString alreadySentence(QStringView value)
{
    return QStringLiteral("Already ") + value.toString() + u'.';
}

QString unreadableSentence(QStringView key)
{
    return QStringLiteral("Couldn't read ") + key.toString() + u'.';
}

std::expected<QString, Refusal> set(QStringView key, QStringView value, QStringView text)
{
    return setting(reading(text), key, value);
}

std::expected<QString, Refusal> markReviewed(QStringView text, QStringView day)
{
    const Read read = reading(text);
    QStringView key = u"reviewed";
    if (read.frontMatter && !read.frontMatter->field(key) && read.frontMatter->field(u"updated"))
        key = u"updated";
    return setting(read, key, day);
}

std::expected<QString, Refusal> publish(QStringView text)
{
    const Read read = reading(text);
    if (!read.frontMatter) return refusing(kNoFrontMatter.toString());
    if (read.frontMatter->boolean(u"draft") != true) return refusing(kAlreadyPublished.toString());
    return setting(read, u"draft", u"false");
}

std::expected<QString, Refusal> unpublish(QStringView text)
{
    return setting(reading(text), u"draft", u"true");
}

}  // namespace quorlen::FrontMatterEditor

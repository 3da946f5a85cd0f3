#include "Parsers/FrontMatter.h"

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Text/Comment.h"
#include "Text/KnownWords.h"
#include "Text/QuotedText.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

namespace quorlen {

namespace {

// Whether the text's first (or last) character, as a grapheme cluster, is exactly `c`: a quote
// followed by a combining mark is another character.
bool firstCharacterIs(QStringView text, QChar c)
{
    if (text.isEmpty() || text.front() != c) return false;
    return Unicode::isAscii(text) || Unicode::graphemes(text).front().length == 1;
}

bool lastCharacterIs(QStringView text, QChar c)
{
    if (text.isEmpty() || text.back() != c) return false;
    return Unicode::isAscii(text) || Unicode::graphemes(text).back().length == 1;
}

// A blank first character in the sense of `trimmingWhitespace()`.
bool startsWithWhitespace(QStringView text)
{
    if (text.isEmpty()) return false;
    if (text.front().unicode() < 0x80) return Unicode::isWhiteSpace(text.front().unicode());
    return Unicode::isWhiteSpace(Unicode::scalarAt(text, 0).value);
}

// A key as `FrontMatter::unquote` reads it. Most keys are one of a few plain words: those share
// one static string each, so a file's fields do not each allocate their key.
QString keyText(QStringView raw)
{
    static const QString known[] = {
        QStringLiteral("title"),     QStringLiteral("date"),       QStringLiteral("tags"),
        QStringLiteral("draft"),     QStringLiteral("created"),    QStringLiteral("updated"),
        QStringLiteral("reviewed"),  QStringLiteral("published"),  QStringLiteral("project"),
        QStringLiteral("aliases"),   QStringLiteral("categories"), QStringLiteral("description"),
        QStringLiteral("lastmod"),   QStringLiteral("author"),     QStringLiteral("slug"),
        QStringLiteral("working_on")};
    // A plain word holds no quote and no "#", so reading it gives it back unchanged.
    if (const QString* key = KnownWords::find(raw, known)) return *key;
    return FrontMatter::unquote(raw);
}

}  // namespace

namespace {

template <typename Document>
std::optional<FrontMatter> frontMatterOf(const Document& document)
{
    using Format = FrontMatter::Format;
    using Field = FrontMatter::Field;
    const std::optional<LineRange>& block = document.frontMatterRange();
    if (!block || block->isEmpty() || block->upper > document.count()) return std::nullopt;

    FrontMatter result;
    result.range = *block;
    result.format =
        whitespaceTrimmed(document[block->lower].text) == u"+++" ? Format::toml : Format::yaml;
    const QChar separator = result.format == Format::toml ? u'=' : u':';

    for (qsizetype i = block->lower + 1; i < block->upper - 1; ++i) {
        const QString& line = document[i].text;

        if (result.format == Format::yaml && !result.fields.empty() && !line.isEmpty() &&
            (line.front() == u' ' || line.front() == u'-')) {
            // A continuation line: a dash item of the list under the last key, or skipped.
            const QStringView trimmed = whitespaceTrimmed(line);
            Field& last = result.fields.back();
            if (trimmed.startsWith(u"- ") && (last.value.isEmpty() || last.list)) {
                if (!last.list) last.list = QStringList();
                last.list->append(FrontMatter::unquote(trimmed.mid(2)));
            }
            continue;
        }

        if (line.isEmpty() || startsWithWhitespace(line) || line.front() == u'#' ||
            line.front() == u'[')
            continue;
        const qsizetype at = line.indexOf(separator);
        if (at < 0) continue;

        const QStringView raw = whitespaceTrimmed(QStringView(line).mid(at + 1));
        result.fields.push_back(Field{keyText(whitespaceTrimmed(QStringView(line).left(at))),
                                      FrontMatter::unquote(raw), FrontMatter::inlineList(raw), i});
    }
    return result;
}

}  // namespace

std::optional<FrontMatter> FrontMatter::make(const MarkdownDocument& document)
{
    return frontMatterOf(document);
}

std::optional<FrontMatter> FrontMatter::make(const Utf8Document& document)
{
    return frontMatterOf(document);
}

const FrontMatter::Field* FrontMatter::field(QStringView key) const
{
    for (const Field& f : fields) {
        if (f.key == key) return &f;
    }
    return nullptr;
}

std::optional<QString> FrontMatter::string(QStringView key) const
{
    const Field* f = field(key);
    if (!f || f->value.isEmpty()) return std::nullopt;
    return f->value;
}

std::optional<bool> FrontMatter::boolean(QStringView key) const
{
    const Field* f = field(key);
    if (!f) return std::nullopt;
    const QString word = Unicode::lowercased(f->value);
    if (word == u"true" || word == u"yes") return true;
    if (word == u"false" || word == u"no") return false;
    return std::nullopt;
}

std::optional<QStringList> FrontMatter::list(QStringView key) const
{
    const Field* f = field(key);
    if (!f) return std::nullopt;
    return f->list;
}

std::optional<FrontMatter::DateComponents> FrontMatter::day(QStringView key) const
{
    static const QRegularExpression pattern(QStringLiteral("\\A(\\d{4})-(\\d{2})-(\\d{2})"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const Field* f = field(key);
    if (!f) return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(f->value);
    if (!match.hasMatch()) return std::nullopt;

    int parts[3] = {0, 0, 0};
    for (int group = 1; group <= 3; ++group) {
        // "\d" takes any script's digits; only ASCII ones read as a number here.
        const QStringView digits = match.capturedView(group);
        int number = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') return std::nullopt;
            number = number * 10 + (c.unicode() - u'0');
        }
        parts[group - 1] = number;
    }
    return DateComponents{parts[0], parts[1], parts[2]};
}

QString FrontMatter::unquote(QStringView text)
{
    const bool quoted = !text.isEmpty() && (text.front() == u'"' || text.front() == u'\'');
    if (quoted && firstCharacterIs(text, text.front()) && lastCharacterIs(text, text.front()) &&
        (Unicode::isAscii(text) ? text.size() : Unicode::graphemeCount(text)) >= 2) {
        // Double quotes carry escapes in YAML and TOML alike: every tool that writes a title
        // with a quote or a backslash in it escapes them, so read them back as written.
        const QStringView inside = text.mid(1, text.size() - 2);
        return text.front() == u'"' ? QuotedText::unescaped(inside) : inside.toString();
    }
    const QStringView code = Comment::stripped(text, Comment::Syntax::yamlPlain);
    return code.size() < text.size() ? trimmingWhitespace(code) : text.toString();
}

std::optional<QStringList> FrontMatter::inlineList(QStringView text)
{
    if (!firstCharacterIs(text, u'[') || !lastCharacterIs(text, u']') || text.size() < 2)
        return std::nullopt;
    const QStringView inner = whitespaceTrimmed(text.mid(1, text.size() - 2));
    QStringList items;
    if (inner.isEmpty()) return items;
    // The pieces between commas, empty ones skipped, read where they lie.
    items.reserve(inner.count(u',') + 1);
    for (qsizetype from = 0; from <= inner.size();) {
        qsizetype comma = inner.indexOf(u',', from);
        if (comma < 0) comma = inner.size();
        if (comma > from) items.append(unquote(whitespaceTrimmed(inner.mid(from, comma - from))));
        from = comma + 1;
    }
    return items;
}

}  // namespace quorlen

/*
 * Reads a few top-level settings out of Hugo configuration text and combines them across files.
 * parse picks a reader by extension: JSON goes through a real parser, the rest through fromLines,
 * which walks the lines once and hands values to scalar, list and closes. An absent optional means
 * the file did not give the setting, and merged relies on that to let another configuration fill
 * the gap. replacementTargets is separate and searches lines for module replacements whatever the
 * format.
 */
#include "Sites/HugoConfig.h"

#include "Sites/SiteText.h"
#include "Text/Comment.h"
#include "Text/JsonValue.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

#include <map>

namespace quorlen {

namespace {

std::optional<QString> jsonString(const JsonValue& value)
{
    return value.isString() ? value.toString() : std::nullopt;
}

// One element that is not a string makes the whole list absent, so a partly read list is never
// returned.
std::optional<QStringList> jsonStrings(const JsonValue& value)
{
    const JsonValue::Array* array = value.array();
    if (!array) return std::nullopt;
    QStringList result;
    for (const JsonValue& element : *array) {
        if (!element.isString()) return std::nullopt;
        result << *element.toString();
    }
    return result;
}

HugoConfig fromJson(QStringView text)
{
    const auto parsed = JsonValue::parse(text.toUtf8());
    // Text that does not parse, or whose top level is not an object, gives a configuration with
    // every field absent.
    if (!parsed || !parsed->isObject()) return {};
    const JsonValue& json = *parsed;
    HugoConfig config;
    config.contentDir = jsonString(json[QStringLiteral("contentDir")]);
    config.baseURL = jsonString(json[QStringLiteral("baseURL")]);
    config.themesDir = jsonString(json[QStringLiteral("themesDir")]);
    config.ignoreFiles = jsonStrings(json[QStringLiteral("ignoreFiles")]);
    const JsonValue& theme = json[QStringLiteral("theme")];
    config.theme = jsonStrings(theme);
    // `"theme": "a"` and `"theme": ["a"]` both end up as a list of one.
    if (!config.theme && theme.isString()) config.theme = QStringList{*theme.toString()};
    return config;
}

bool startsWithWhiteSpace(QStringView line)
{
    // The empty test comes first because there is no scalar at position 0 of an empty line.
    return !line.isEmpty() && Unicode::isWhiteSpace(Unicode::scalarAt(line, 0).value);
}

std::optional<QString> value(const std::map<QString, QString>& table, const QString& key)
{
    const auto found = table.find(key);
    return found == table.end() ? std::nullopt : std::optional<QString>(found->second);
}

}  // namespace

HugoConfig::HugoConfig(std::optional<QString> contentDir, std::optional<QString> baseURL,
                       std::optional<QStringList> ignoreFiles, std::optional<QStringList> theme,
                       std::optional<QString> themesDir)
    : contentDir(std::move(contentDir)),
      baseURL(std::move(baseURL)),
      ignoreFiles(std::move(ignoreFiles)),
      theme(std::move(theme)),
      themesDir(std::move(themesDir))
{
}

HugoConfig HugoConfig::parse(QStringView text, QStringView name)
{
    // Lowercasing lets "Hugo.YAML" choose the YAML reader.
    const QString extension = Unicode::lowercased(SiteText::extension(name));
    if (extension == u"json") return fromJson(text);
    const QStringList lines = LineSplit::strings(text, {.breaks = LineSplit::Breaks::unicode});
    if (extension == u"yaml" || extension == u"yml") return fromLines(lines, u":", false);
    return fromLines(lines, u"=", true);
}

// Two states carry over from line to line: `pending` holds a bracket list still open, and
// `dashKey` a key waiting for "- " items. They are checked before anything else, because a line
// inside a list must not be read as a key or a table. Results gather in two maps and are copied
// into fields only at the end, so unknown keys are simply ignored.
HugoConfig HugoConfig::fromLines(const QStringList& lines, QStringView separator, bool stopsAtTable)
{
    std::map<QString, QString> scalars;
    std::map<QString, QStringList> lists;
    std::optional<std::pair<QString, QString>> pending;  // key, gathered text
    std::optional<QString> dashKey;

    for (const QString& line : lines) {
        const QString t = trimmingWhitespace(line);
        if (pending) {
            // The lines of an open list are joined with spaces into one text, so `["a",` followed
            // by `"b"]` reaches list() as `["a", "b"]`.
            pending->second += u' ' + t;
            if (t.endsWith(u']')) {
                lists[pending->first] = list(pending->second);
                pending.reset();
            }
            continue;
        }
        if (dashKey) {
            // The trimmed line is tested, so items count whether or not they are indented under
            // their key.
            if (t.startsWith(u"- ")) {
                lists[*dashKey] << scalar(QStringView(t).mid(2));
                continue;
            }
            // Blank and comment lines between items leave the list open.
            if (t.isEmpty() || t.startsWith(u'#')) continue;
            // Any other line ends the list and is then read below as a line of its own, so the
            // next key is not lost.
            dashKey.reset();
        }
        if (stopsAtTable && t.startsWith(u'[')) break;
        // This looks at the untrimmed line: indentation means the key belongs to a nested mapping,
        // and such keys must not be taken for top-level ones.
        if (line.isEmpty() || startsWithWhiteSpace(line) || line.startsWith(u'#')) continue;
        // Only the first separator splits the line, so a YAML value that itself contains ":", such
        // as a web address, stays whole.
        const qsizetype at = line.indexOf(separator);
        if (at < 0) continue;
        const QString key = trimmingWhitespace(QStringView(line).first(at));
        const QString rest = trimmingWhitespace(QStringView(line).mid(at + separator.size()));
        // Nothing is stored yet: a key with no value and no "- " items after it stays absent
        // instead of becoming an empty list.
        if (rest.isEmpty()) {
            dashKey = key;
            continue;
        }
        if (rest.startsWith(u'[')) {
            if (closes(rest))
                lists[key] = list(rest);
            else
                pending = std::make_pair(key, rest);
            continue;
        }
        // When a plain key appears twice, the later value replaces the earlier one.
        scalars[key] = scalar(rest);
    }

    HugoConfig config;
    config.contentDir = value(scalars, QStringLiteral("contentDir"));
    config.baseURL = value(scalars, QStringLiteral("baseURL"));
    config.themesDir = value(scalars, QStringLiteral("themesDir"));
    if (const auto found = lists.find(QStringLiteral("ignoreFiles")); found != lists.end())
        config.ignoreFiles = found->second;
    // A list found under `theme` wins over a single value.
    if (const auto found = lists.find(QStringLiteral("theme")); found != lists.end())
        config.theme = found->second;
    else if (const auto single = value(scalars, QStringLiteral("theme")))
        config.theme = QStringList{*single};
    return config;
}

HugoConfig HugoConfig::merged(const HugoConfig& other) const
{
    // Only absent fields are filled. An empty text or empty list counts as a value and hides the
    // other configuration's, so the more important configuration must be the one this is called
    // on.
    HugoConfig result = *this;
    if (!result.contentDir) result.contentDir = other.contentDir;
    if (!result.baseURL) result.baseURL = other.baseURL;
    if (!result.ignoreFiles) result.ignoreFiles = other.ignoreFiles;
    if (!result.theme) result.theme = other.theme;
    if (!result.themesDir) result.themesDir = other.themesDir;
    return result;
}

QStringList HugoConfig::replacementTargets(QStringView text)
{
    // Accepts the key with or without the "module." prefix and quotes, followed by "=" or ":", and
    // captures the rest of the line.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*"?(?:module\.)?replacements"?\s*[:=]\s*(.+)$)"),
        QRegularExpression::UseUnicodePropertiesOption);
    auto trimmable = [](QChar c) {
        return c == u' ' || c == u'"' || c == u'\'' || c == u'[' || c == u']';
    };
    QStringList result;
    for (const QString& line : LineSplit::strings(text, SiteText::kFilledLines)) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (!match.hasMatch()) continue;
        const QString rest = match.captured(1);
        // Splitting at commas first serves one string holding several pairs as well as a list of
        // strings: `"a -> ../x, b -> ../y"` gives "../x" and "../y". Pieces without an arrow are
        // dropped.
        for (QStringView piece : QStringView(rest).split(u',', Qt::SkipEmptyParts)) {
            const qsizetype arrow = piece.indexOf(u"->");
            if (arrow < 0) continue;
            QStringView target = piece.mid(arrow + 2);
            while (!target.isEmpty() && trimmable(target.front())) target = target.mid(1);
            while (!target.isEmpty() && trimmable(target.back())) target.chop(1);
            if (!target.isEmpty()) result << target.toString();
        }
    }
    return result;
}

const QStringList& HugoConfig::candidates()
{
    static const QStringList list = [] {
        QStringList paths;
        // The loops nest from most to least important: the site folder before "config/_default/",
        // "hugo." before "config.", then the extension. This gives 16 paths, starting with
        // "hugo.toml"; reordering the loops changes which file counts first.
        for (const char* folder : {"", "config/_default/"})
            for (const char* stem : {"hugo.", "config."})
                for (const char* extension : {"toml", "yaml", "yml", "json"})
                    paths << QString::fromLatin1(folder) + QString::fromLatin1(stem) +
                                 QString::fromLatin1(extension);
        return paths;
    }();
    return list;
}

const QStringList& HugoConfig::moduleFiles()
{
    static const QStringList list{QStringLiteral("config/_default/module.toml"),
                                  QStringLiteral("config/_default/module.yaml"),
                                  QStringLiteral("config/_default/module.yml"),
                                  QStringLiteral("config/_default/module.json")};
    return list;
}

QString HugoConfig::scalar(QStringView value)
{
    if (value.startsWith(u'"') || value.startsWith(u'\'')) {
        const QChar quote = value.front();
        const bool escapes = quote == u'"';
        QString read;
        for (qsizetype i = 1; i < value.size(); ++i) {
            const QChar c = value[i];
            // In double quotes, `\n` and `\t` become a line feed and a tab, and any other escaped
            // character stands for itself, so `\"` does not end the text. In single quotes a
            // backslash is ordinary.
            if (escapes && c == u'\\' && i + 1 < value.size()) {
                const QChar next = value[++i];
                read += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
                continue;
            }
            // Whatever follows the closing quote, such as a comment, is ignored.
            if (c == quote) return read;
            read += c;
        }
        // Without a closing quote the text is returned as written, opening quote included.
        return value.toString();
    }
    const QStringView code = Comment::stripped(value, Comment::Syntax::yamlPlain);
    return code.size() < value.size() ? trimmingWhitespace(code) : value.toString();
}

// Splits at commas outside quotes. Quotes and backslashes stay in each item because scalar() needs
// them to decode it: `["a,b", c]` gives "a,b" and "c".
QStringList HugoConfig::list(QStringView text)
{
    QStringList result;
    if (text.isEmpty()) return result;
    const QStringView rest = text.mid(1);
    QString item;
    QChar quote;  // null outside quotes
    bool escaped = false;
    for (const QChar c : rest) {
        if (quote.isNull()) {
            if (c == u'"' || c == u'\'') {
                quote = c;
                item += c;
            } else if (c == u',' || c == u']') {
                const QString trimmed = trimmingWhitespace(item);
                // Blank items are dropped, so a trailing comma adds nothing.
                if (!trimmed.isEmpty()) result << scalar(trimmed);
                item.clear();
                if (c == u']') return result;
            } else {
                item += c;
            }
            continue;
        }
        item += c;
        if (escaped)
            escaped = false;
        else if (quote == u'"' && c == u'\\')
            escaped = true;
        else if (c == quote)
            quote = QChar();
    }
    // Reached only when no closing "]" was found; the items already ended by a comma are returned
    // and the unfinished one is left out.
    return result;
}

// Tells fromLines whether a list is complete on its first line: `["x]",` gives false, as its only
// bracket is inside quotes, and further lines are gathered.
bool HugoConfig::closes(QStringView text)
{
    QChar quote;
    for (const QChar c : text) {
        if (quote.isNull()) {
            if (c == u'"' || c == u'\'')
                quote = c;
            else if (c == u']')
                return true;
        } else if (c == quote) {
            quote = QChar();
        }
    }
    return false;
}

}  // namespace quorlen

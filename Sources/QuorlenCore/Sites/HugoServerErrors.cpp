// Reading the errors, removed features and version out of Hugo's output.

#include "Sites/HugoServer.h"
#include "Sites/HugoServerText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

namespace quorlen {

namespace {

// Tests the prefix alone; errorText() uses it to keep whole lines, prefix included.
bool hasErrorPrefix(QStringView line)
{
    return line.startsWith(u"ERROR ") || line.startsWith(u"Error: ");
}

// A cause as a sentence: a partial, shortcode or template name in quotes shown in backticks,
// and the first character upper-cased.
QString cause(QStringView text)
{
    // For example, `partial "head.html" not found` becomes "Partial `head.html` not found". The
    // pattern is tied to the start, so names quoted later in the text stay as they are.
    static const QRegularExpression named(
        QStringLiteral(R"re(^(partial|shortcode|template) "([^"]+)")re"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString result = text.toString();
    const QRegularExpressionMatch match = named.match(result);
    if (match.hasMatch())
        result.replace(0, match.capturedLength(0),
                       match.captured(1) + QStringLiteral(" `") + match.captured(2) + u'`');
    // An empty text has no first character to take below.
    if (result.isEmpty()) return result;
    // A whole grapheme is taken, as a single QChar could be half a surrogate pair or a letter cut
    // off from its accent.
    const qsizetype first = Unicode::graphemes(result).front().length;
    return Unicode::uppercased(QStringView(result).first(first)) + result.mid(first);
}

}  // namespace

QStringList HugoServer::errorLines(QStringView output)
{
    QStringList result;
    for (const QString& line : HugoServerText::cleanedLines(output)) {
        if (!HugoServerText::isErrorLine(line)) continue;
        // 6 and 7 are the lengths of "ERROR " and "Error: ".
        result << line.mid(line.startsWith(u"ERROR ") ? 6 : 7);
    }
    return result;
}

QString HugoServer::errorText(QStringView output)
{
    const QStringList lines = HugoServerText::cleanedLines(output);
    QStringList errors;
    for (const QString& line : lines)
        if (hasErrorPrefix(line)) errors << line;
    if (!errors.isEmpty()) return errors.join(u'\n');
    // Without error lines the end of the output stands in, cut to its last 4000 characters, so it
    // may begin in the middle of a line.
    return trimmingWhitespace(Unicode::lastCharacters(lines.join(u'\n'), 4000));
}

std::vector<HugoReport::Problem> HugoServer::problems(QStringView output,
                                                      const std::optional<QString>& folder)
{
    QStringList lines;
    for (const QString& line : errorLines(output)) {
        // Paths are shortened before the comparison, so two lines that differ only in the folder
        // prefix count as one. The first occurrence sets the order.
        const QString shown = folder ? HugoServerText::relative(line, *folder) : line;
        if (!lines.contains(shown)) lines << shown;
    }
    std::vector<HugoReport::Problem> result;
    for (const QString& line : lines) result.push_back(problem(line));
    // Without error lines the best single line becomes the problem; output with no usable line
    // gives an empty list. errorLine() has already made the paths relative.
    if (result.empty())
        if (const std::optional<QString> line = errorLine(output, folder))
            result.push_back(problem(*line));
    return result;
}

HugoReport::Problem HugoServer::problem(QStringView line)
{
    if (const std::optional<Removed> feature = removed(line)) {
        const QString name = u'`' + feature->name + u'`';
        const QString since = QStringLiteral(" was removed in Hugo ") + feature->version;
        HugoReport::Problem problem;
        if (feature->isFrontMatter) problem.place = QStringLiteral("Front matter");
        problem.text = name + since + u'.';
        problem.headline =
            name + (feature->isFrontMatter ? QStringLiteral(" in front matter") : QString()) +
            since;
        return problem;
    }
    static const QRegularExpression quotedPlace(
        QStringLiteral(R"re("([^"\s]+?):(\d+)(?::\d+)?")re"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = quotedPlace.match(line);
    if (match.hasMatch()) {
        QStringView after = line.mid(match.capturedEnd(0));
        // Hugo chains causes with ": " from the outermost to the innermost, so the part after the
        // last one is kept. Without a separator, everything after the quoted place is used.
        const qsizetype separator = after.lastIndexOf(u": ");
        if (separator >= 0) after = after.mid(separator + 2);
        return {match.captured(1) + QStringLiteral(", line ") + match.captured(2),
                cause(trimmingWhitespace(after)), std::nullopt};
    }
    QStringView rest = line;
    // Wrappers can be nested in any order, so passes repeat until one strips nothing: "command
    // error: error building site: x" ends as "X".
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const QStringView prefix :
             {QStringView(u"command error: "), QStringView(u"error building site: "),
              QStringView(u"Error: ")}) {
            if (rest.startsWith(prefix)) {
                rest = rest.mid(prefix.size());
                stripped = true;
            }
        }
    }
    return {std::nullopt, cause(rest), std::nullopt};
}

std::optional<HugoServer::Removed> HugoServer::removed(QStringView line)
{
    // The version keeps its first two numbers: from "v0.120.1" the group takes "0.120" and
    // `[\d.]*` swallows the rest. The optional second group matches only for front-matter keys,
    // and whether it took part sets that flag.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^deprecated: (\S+)( in front matter)? was deprecated in Hugo )"
                       R"(v(\d+\.\d+)[\d.]* and subsequently removed)"),
        QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(line);
    if (!match.hasMatch()) return std::nullopt;
    return Removed{match.captured(1), match.hasCaptured(2), match.captured(3)};
}

std::vector<HugoServer::Removed> HugoServer::removedIn(QStringView output)
{
    std::vector<Removed> result;
    // removed() expects "deprecated: " at the very start, so it needs lines whose error prefix is
    // already gone.
    for (const QString& line : errorLines(output)) {
        const std::optional<Removed> feature = removed(line);
        if (!feature) continue;
        const bool known = std::any_of(result.begin(), result.end(),
                                       [&](const Removed& r) { return r.name == feature->name; });
        if (!known) result.push_back(*feature);
    }
    return result;
}

std::optional<QString> HugoServer::version(QStringView output)
{
    // The platform is optional and must look like "linux/amd64", so a field after it such as
    // "BuildDate=" is left out.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^hugo (v\S+(?: [a-z0-9]+\/[a-z0-9]+)?))"),
        QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& line : HugoServerText::cleanedLines(output)) {
        const QRegularExpressionMatch match = pattern.match(line);
        if (match.hasMatch()) return match.captured(1);
    }
    return std::nullopt;
}

}  // namespace quorlen

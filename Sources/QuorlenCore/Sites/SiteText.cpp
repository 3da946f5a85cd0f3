/*
 * Cuts paths, file names and settings text into the pieces site readers need, and turns text into
 * URLs. The functions share no state, and those that can find nothing usable return an empty
 * optional.
 */
#include "Sites/SiteText.h"

#include "Text/Unicode.h"

#include <QRegularExpression>

namespace quorlen {

QStringList SiteText::components(QStringView path)
{
    QStringList result;
    for (QStringView piece : path.split(u'/', Qt::SkipEmptyParts)) result << piece.toString();
    return result;
}

// A leading dot counts here: ".env" gives "env".
QString SiteText::extension(QStringView name)
{
    const qsizetype slash = name.lastIndexOf(u'/');
    const QStringView last = slash < 0 ? name : name.mid(slash + 1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot < 0 ? QString() : last.mid(dot + 1).toString();
}

// Searches the whole text for the dot, unlike extension: "a.b/c" gives "a", so pass a bare file
// name.
QString SiteText::stem(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name.toString() : name.first(dot).toString();
}

QString SiteText::trimmed(QStringView text, QStringView characters)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && characters.contains(text[from])) ++from;
    while (to > from && characters.contains(text[to - 1])) --to;
    return text.mid(from, to - from).toString();
}

std::optional<QUrl> SiteText::folderUrl(QString text)
{
    // Without the closing "/", resolving a relative link would replace the last folder instead of
    // going below it.
    if (!text.endsWith(u'/')) text += u'/';
    QUrl url(text);
    if (!url.isValid()) return std::nullopt;
    return url;
}

std::optional<QUrl> SiteText::localAddress(QStringView output, qsizetype from)
{
    if (from < 0 || from > output.size()) return std::nullopt;
    qsizetype end = from;
    while (end < output.size() && !Unicode::isWhiteSpace(output[end].unicode())) ++end;
    QUrl url(output.mid(from, end - from).toString(), QUrl::StrictMode);
    // QUrl::port() is -1 when the text names no port.
    if (!url.isValid() || url.host().isEmpty() || url.port() < 0) return std::nullopt;
    if (url.host() == u"0.0.0.0" || url.host() == u"localhost")
        url.setHost(QStringLiteral("127.0.0.1"));
    url.setPath(QString());
    return url;
}

std::optional<QString> SiteText::quotedSetting(QStringView script, QStringView key,
                                               QStringView separators)
{
    // Key and separators are escaped, so a "." or "]" in them is matched as itself.
    const QRegularExpression pattern(
        QStringLiteral("\\b") + QRegularExpression::escape(key) + QStringLiteral("\\s*[") +
            QRegularExpression::escape(separators) + QStringLiteral("]\\s*[\"'`]([^\"'`$]*)[\"'`]"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(script);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

}  // namespace quorlen

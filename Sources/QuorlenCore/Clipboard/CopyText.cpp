/*
 * Builds the texts that go on the clipboard: a copy under its marker line, a title with a link, or
 * a titled list. The marker line is put together from CopyMarker's constants, so CopyMarker can
 * read it back. Lists pass their title and every item through untagged, which removes tags and
 * tidies the spacing.
 */
#include "Clipboard/CopyText.h"

#include "Clipboard/CopyMarker.h"
#include "Tags/TagExtractor.h"
#include "Text/Unicode.h"

namespace quorlen::CopyText {

namespace {

// Every run of white space (line breaks included) becomes one space; none at either end.
QString collapsed(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (qsizetype i = 0; i < text.size();) {
        const Unicode::Scalar s = Unicode::scalarAt(text, i);
        if (Unicode::isWhiteSpace(s.value)) {
            // A space is written only once another character follows, so none ends up at either
            // end.
            pendingSpace = !out.isEmpty();
        } else {
            if (pendingSpace) out += u' ';
            pendingSpace = false;
            out += text.mid(i, s.width);
        }
        i += s.width;
    }
    return out;
}

}  // namespace

QString filed(QStringView text, const std::optional<QString>& in)
{
    QString out = CopyMarker::prefix + u' ' + CopyMarker::copy;
    // The folder goes last, the only place where CopyMarker looks for a scope.
    if (in) out += QStringLiteral(" \u00B7 in ") + *in;
    out += u'\n';
    out += text;
    return out;
}

QString post(QStringView title, QStringView link)
{
    return title.toString() + u'\n' + link.toString();
}

QString group(QStringView title, const QStringList& items)
{
    QString out = untagged(title);
    if (items.isEmpty()) return out;
    out += u'\n';
    for (const QString& item : items) out += QStringLiteral("\n- ") + untagged(item);
    return out;
}

QString untagged(QStringView text)
{
    QString out = text.toString();
    const std::vector<Tag> tags = TagExtractor::tags(text);
    // Removing from the back keeps the ranges of earlier tags valid.
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        if (it->range.lower < 0 || it->range.upper > out.size() ||
            it->range.lower > it->range.upper)
            continue;
        out.remove(it->range.lower, it->range.size());
    }
    out = collapsed(out);
    out.replace(QStringLiteral("( "), QStringLiteral("("));
    out.replace(QStringLiteral(" )"), QStringLiteral(")"));
    out.replace(QStringLiteral("[ "), QStringLiteral("["));
    out.replace(QStringLiteral(" ]"), QStringLiteral("]"));
    out.replace(QStringLiteral("()"), QString());
    out.replace(QStringLiteral("[]"), QString());
    // Removing an empty pair can leave two spaces, as in "a () b", so the text is collapsed again.
    return collapsed(out);
}

}  // namespace quorlen::CopyText

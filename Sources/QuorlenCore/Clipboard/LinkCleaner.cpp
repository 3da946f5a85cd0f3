/*
 * Decides whether a text is one link and cuts parameters out of its query by name pattern. clean()
 * first asks link(), then edits the link as a string instead of rebuilding it from the QUrl, and
 * hands back the input itself whenever nothing is cut. Patterns and parameter names go through the
 * same lower-casing and NFC steps, so matchesName() can compare them unit by unit. cleans() runs
 * the whole of clean() and compares the results.
 */
#include "Clipboard/LinkCleaner.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <vector>

namespace quorlen::LinkCleaner {

namespace {

// A pattern ready for matching: lower-cased, trimmed of spaces and tabs, its "*" split off.
struct Pattern {
    QString text;
    bool prefix = false;
};

QString trimSpacesAndTabs(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t')) ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(begin, end - begin).toString();
}

std::vector<Pattern> prepared(const QStringList& patterns)
{
    std::vector<Pattern> out;
    for (const QString& raw : patterns) {
        QString p = Unicode::lowercased(trimSpacesAndTabs(raw));
        if (p.isEmpty()) continue;  // an empty pattern matches nothing
        Pattern pattern;
        // Only a final "*" is special; one elsewhere is compared literally. A lone "*" leaves an
        // empty prefix, which matches every name.
        if (p.endsWith(u'*')) {
            pattern.prefix = true;
            p.chop(1);
        }
        // Normalizing comes after lower-casing, the same order clean() uses for names. ASCII text
        // is already in NFC, so it skips the work.
        pattern.text = Unicode::isAscii(p) ? p : Unicode::nfc(p);
        out.push_back(std::move(pattern));
    }
    return out;
}

bool matchesName(const Pattern& pattern, const QString& name)
{
    if (!pattern.prefix) return pattern.text == name;
    if (!name.startsWith(pattern.text)) return false;
    // This must come before the neighbour checks below, which read the units on both sides of the
    // prefix's end and need both to exist.
    if (pattern.text.isEmpty() || name.size() == pattern.text.size()) return true;
    // Names are compared character by character: the prefix must end between two characters.
    if (name[pattern.text.size()].unicode() < 0x80 &&
        name[pattern.text.size() - 1].unicode() < 0x80)
        return true;
    // With a non-ASCII unit at the boundary, a combining mark may belong to the prefix's last
    // letter. For "x*" and a name of "x", U+0301 and "y", the prefix ends at 1 but the second
    // character starts at 2, so there is no match.
    for (const Unicode::Grapheme& g : Unicode::graphemes(name)) {
        if (g.start == pattern.text.size()) return true;
        if (g.start > pattern.text.size()) return false;
    }
    return false;
}

}  // namespace

const QStringList& defaults()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. "utm_*" is the one prefix here; the others must equal the whole name.
    static const QStringList list = {
        QStringLiteral("utm_*"),   QStringLiteral("fbclid"), QStringLiteral("gclid"),
        QStringLiteral("dclid"),   QStringLiteral("gbraid"), QStringLiteral("wbraid"),
        QStringLiteral("msclkid"), QStringLiteral("yclid"),  QStringLiteral("mc_cid"),
        QStringLiteral("mc_eid"),  QStringLiteral("igshid"), QStringLiteral("ref_src"),
        QStringLiteral("_hsenc"),  QStringLiteral("_hsmi"),
    };
    return list;
}

std::optional<QUrl> link(QStringView text)
{
    // Quick refusal of long copies: an ASCII white-space unit between two ASCII units, after a
    // visible ASCII character, is white space inside the trimmed text.
    bool seenVisible = false;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool space = (c >= 0x09 && c <= 0x0D) || c == 0x20;
        if (!space) {
            seenVisible = seenVisible || c < 0x80;
            continue;
        }
        const char16_t next = text[i + 1].unicode();
        const bool nextVisible = next < 0x80 && !((next >= 0x09 && next <= 0x0D) || next == 0x20);
        // White space beside a non-ASCII character passes this test and is left to the full scan
        // of the trimmed text below.
        if (seenVisible && nextVisible && i > 0 && text[i - 1].unicode() < 0x80)
            return std::nullopt;
    }
    const QString trimmed = trimmingWhitespace(text);
    if (trimmed.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < trimmed.size();) {
        const Unicode::Scalar s = Unicode::scalarAt(trimmed, i);
        if (Unicode::isWhiteSpace(s.value)) return std::nullopt;
        i += s.width;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") {
        // A URL can be valid without a host, as "http:page" is, so validity alone is not enough.
        if (url.host(QUrl::FullyEncoded).isEmpty()) return std::nullopt;
        return url;
    }
    if (scheme == u"mailto") {
        // "mailto:" is itself seven characters, so at least one more has to follow it.
        if (Unicode::graphemeCount(trimmed) <= 7) return std::nullopt;
        return url;
    }
    return std::nullopt;
}

QString clean(QStringView text, const QStringList& removing)
{
    if (!link(text)) return text.toString();
    const QString trimmed = trimmingWhitespace(text);

    // Work on the link as written, so every part that is kept stays byte for byte: the query
    // runs from the first "?" to the first "#" after it.
    const qsizetype hash = trimmed.indexOf(u'#');
    const qsizetype question = trimmed.indexOf(u'?');
    if (question < 0 || (hash >= 0 && hash < question)) return text.toString();
    const qsizetype queryEnd = hash >= 0 ? hash : trimmed.size();
    const QStringView query = QStringView(trimmed).mid(question + 1, queryEnd - question - 1);
    if (query.isEmpty()) return text.toString();

    const std::vector<Pattern> patterns = prepared(removing);
    if (patterns.empty()) return text.toString();

    QStringList kept;
    bool dropped = false;
    // Empty items survive the split, so the doubled "&" in "a=1&&b=2" is written back as it was.
    for (QStringView item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QStringView rawName = equals >= 0 ? item.left(equals) : item;
        // The name is compared as written in the link; percent escapes are not decoded first.
        QString name = Unicode::lowercased(rawName);
        if (!Unicode::isAscii(name)) name = Unicode::nfc(name);
        bool drop = false;
        for (const Pattern& pattern : patterns) {
            if (matchesName(pattern, name)) {
                drop = true;
                break;
            }
        }
        if (drop) {
            dropped = true;
        } else {
            kept.append(item.toString());
        }
    }
    if (!dropped) return text.toString();

    QString out = trimmed.left(question);
    if (!kept.isEmpty()) out += u'?' + kept.join(u'&');
    out += QStringView(trimmed).mid(queryEnd);
    return out;
}

bool cleans(QStringView text, const QStringList& removing)
{
    return clean(text, removing) != text;
}

}  // namespace quorlen::LinkCleaner

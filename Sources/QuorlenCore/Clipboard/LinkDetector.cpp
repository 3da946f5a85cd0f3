#include "Clipboard/LinkDetector.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace quorlen {

namespace {

using Links = LinkDetector::Links;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The characters an address never holds: spaces and controls, and the quotes and angle
// brackets that people and mail programs put around addresses.
bool endsAddress(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x21 || u == 0x7F) return true;
    switch (u) {
        case u'<':
        case u'>':
        case u'"':
        case u'`':
        case u'\u00AB':  // « »
        case u'\u00BB':
        case u'\u2018':  // ‘ ’ “ ”
        case u'\u2019':
        case u'\u201C':
        case u'\u201D':
            return true;
        default:
            break;
    }
    return !c.isSurrogate() && Unicode::isWhiteSpace(u);
}

bool isSchemeChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'+' || c == u'.' || c == u'-';
}

bool isLocalChar(QChar c)
{
    if (isAsciiLetter(c) || isAsciiDigit(c)) return true;
    switch (c.unicode()) {
        case u'.':
        case u'_':
        case u'%':
        case u'+':
        case u'-':
            return true;
        default:
            return false;
    }
}

bool isLabelChar(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c == u'-';
}

bool startsWithNoCase(QStringView text, qsizetype at, QStringView word)
{
    return at + word.size() <= text.size() &&
           text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// The end of an address that runs from `from` to `to` once the punctuation after it is left
// out: sentence marks, emphasis marks, and closing brackets that the address itself did not
// open.
qsizetype trimmedEnd(QStringView text, qsizetype from, qsizetype to)
{
    // Each bracket's closings less its openings, counted once and followed as the end moves.
    struct Pair {
        char16_t open;
        char16_t close;
        qsizetype excess = 0;
    };
    Pair pairs[] = {{u'(', u')'}, {u'[', u']'}, {u'{', u'}'}};
    for (QChar c : text.mid(from, to - from))
        for (Pair& pair : pairs) {
            if (c == pair.close) ++pair.excess;
            if (c == pair.open) --pair.excess;
        }
    while (to > from) {
        const QChar last = text[to - 1];
        switch (last.unicode()) {
            case u'.':
            case u',':
            case u';':
            case u':':
            case u'!':
            case u'?':
            case u'\'':
            case u'*':
            case u'_':
            case u'~':
                --to;
                continue;
            default:
                break;
        }
        Pair* closing = nullptr;
        for (Pair& pair : pairs)
            if (last == pair.close) closing = &pair;
        if (!closing || closing->excess <= 0) break;
        --closing->excess;
        --to;
    }
    return to;
}

// Where an address that starts at `from` stops before `to`: at the first closing bracket it
// did not open, as in a Markdown link "[https://x.org](https://x.org)" or "(see https://x.org)".
qsizetype bracketEnd(QStringView text, qsizetype from, qsizetype to)
{
    qsizetype round = 0;
    qsizetype square = 0;
    qsizetype curly = 0;
    for (qsizetype pos = from; pos < to; ++pos) {
        switch (text[pos].unicode()) {
            case u'(':
                ++round;
                break;
            case u'[':
                ++square;
                break;
            case u'{':
                ++curly;
                break;
            case u')':
                if (round-- == 0) return pos;
                break;
            case u']':
                if (square-- == 0) return pos;
                break;
            case u'}':
                if (curly-- == 0) return pos;
                break;
            default:
                break;
        }
    }
    return to;
}

// The end of the domain of a mail address that starts at `at`: dot-separated labels of
// letters, digits and inner hyphens, at least two, the last of two or more letters. None (-1)
// when there is no such domain.
qsizetype domainEnd(QStringView text, qsizetype at, qsizetype to)
{
    qsizetype pos = at;
    qsizetype end = -1;
    int labels = 0;
    bool lastAlphabetic = false;
    qsizetype lastLength = 0;
    while (pos < to) {
        qsizetype label = pos;
        bool alphabetic = true;
        while (label < to && isLabelChar(text[label])) {
            alphabetic = alphabetic && isAsciiLetter(text[label]);
            ++label;
        }
        if (label == pos || text[pos] == u'-' || text[label - 1] == u'-') break;
        ++labels;
        end = label;
        lastAlphabetic = alphabetic;
        lastLength = label - pos;
        if (label + 1 < to && text[label] == u'.' && isLabelChar(text[label + 1])) {
            pos = label + 1;
            continue;
        }
        break;
    }
    if (labels < 2 || !lastAlphabetic || lastLength < 2) return -1;
    return end;
}

// A mail address whose "@" is at `at`, its local part not reaching back before `from`: the
// start and end of the address, or none.
std::optional<std::pair<qsizetype, qsizetype>> mailAround(QStringView text, qsizetype at,
                                                          qsizetype from, qsizetype to)
{
    qsizetype start = at;
    while (start > from && isLocalChar(text[start - 1])) --start;
    while (start < at && text[start] == u'.') ++start;
    const QStringView local = text.mid(start, at - start);
    if (local.isEmpty() || local.endsWith(u'.') || local.contains(u"..")) return std::nullopt;
    // Nor is a second "@" part of an address before it.
    if (start > from && text[start - 1] == u'@') return std::nullopt;
    const qsizetype end = domainEnd(text, at + 1, to);
    if (end < 0) return std::nullopt;
    // An address directly followed by another "@" is not one address.
    if (end < to && text[end] == u'@') return std::nullopt;
    return std::pair{start, end};
}

void bareMails(QStringView text, qsizetype from, qsizetype to, Links& out)
{
    qsizetype pos = from;
    while (pos < to) {
        const qsizetype at = text.indexOf(u'@', pos);
        if (at < 0 || at >= to) return;
        const auto mail = mailAround(text, at, from, to);
        if (!mail) {
            pos = at + 1;
            continue;
        }
        const auto [start, end] = *mail;
        const QString address = text.mid(start, end - start).toString();
        out.push_back({start, end - start, QUrl(QStringLiteral("mailto:") + address)});
        pos = end;
    }
}

// Whether the part after "scheme://" names a host: letters, digits, hyphens and dots, or a
// bracketed address, once a user name and a port are set aside.
bool namesHost(QStringView rest)
{
    qsizetype authority = 0;
    while (authority < rest.size() && rest[authority] != u'/' && rest[authority] != u'?' &&
           rest[authority] != u'#')
        ++authority;
    QStringView host = rest.first(authority);
    if (const qsizetype user = host.lastIndexOf(u'@'); user >= 0) host = host.mid(user + 1);
    if (host.startsWith(u'[')) return host.indexOf(u']') > 1;
    if (const qsizetype port = host.indexOf(u':'); port >= 0) host = host.first(port);
    if (host.isEmpty() || host.front() == u'.' || host.front() == u'-') return false;
    return std::ranges::all_of(host, [](QChar c) {
        return c.isLetterOrNumber() || c == u'-' || c == u'.' || c.isSurrogate() ||
               c.category() == QChar::Mark_NonSpacing;
    });
}

std::optional<LinkDetector::Link> webLink(QStringView text, qsizetype start, qsizetype schemeEnd,
                                          qsizetype end)
{
    const QStringView scheme = text.mid(start, schemeEnd - start);
    const bool web = scheme.compare(u"http", Qt::CaseInsensitive) == 0 ||
                     scheme.compare(u"https", Qt::CaseInsensitive) == 0;
    if (!web || !namesHost(text.mid(schemeEnd + 3, end - schemeEnd - 3))) return std::nullopt;
    QUrl url(text.mid(start, end - start).toString(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty()) return std::nullopt;
    return LinkDetector::Link{start, end - start, std::move(url)};
}

// A "mailto:" link at `start`: the address, then any "?subject=…" part.
std::optional<LinkDetector::Link> mailtoLink(QStringView text, qsizetype start, qsizetype to)
{
    const qsizetype from = start + 7;
    const qsizetype at = text.indexOf(u'@', from);
    if (at < 0 || at >= to) return std::nullopt;
    const auto mail = mailAround(text, at, from, to);
    if (!mail || mail->first != from) return std::nullopt;
    qsizetype end = mail->second;
    if (end < to && text[end] == u'?')
        end = std::max(end, trimmedEnd(text, end, bracketEnd(text, end, to)));
    QUrl url(text.mid(start, end - start).toString(), QUrl::TolerantMode);
    if (!url.isValid()) return std::nullopt;
    return LinkDetector::Link{start, end - start, std::move(url)};
}

// The links of one run of characters without spaces or quotes.
void scanWord(QStringView text, qsizetype from, qsizetype to, Links& out)
{
    qsizetype pos = from;
    qsizetype search = from;
    while (search < to) {
        const qsizetype colon = text.indexOf(u':', search);
        if (colon < 0 || colon >= to) break;
        // "mailto:" read from its start; a scheme is a letter and then letters, digits, "+",
        // "." or "-", ending the run of such characters before the colon.
        qsizetype start = colon;
        while (start > pos && isSchemeChar(text[start - 1])) --start;
        while (start < colon && !isAsciiLetter(text[start])) ++start;
        const bool slashes = colon + 2 < to && text[colon + 1] == u'/' && text[colon + 2] == u'/';
        const bool mailto = colon - start == 6 && startsWithNoCase(text, start, u"mailto");
        if (start == colon || (!slashes && !mailto)) {
            search = colon + 1;
            continue;
        }
        bareMails(text, pos, start, out);
        if (mailto) {
            if (auto link = mailtoLink(text, start, to)) {
                pos = search = link->end();
                out.push_back(std::move(*link));
            } else {
                pos = search = colon + 1;
            }
            continue;
        }
        // Any other scheme is taken whole, so that what it holds is not read as a link.
        const qsizetype end = trimmedEnd(text, start, bracketEnd(text, start, to));
        if (auto link = webLink(text, start, colon, end)) out.push_back(std::move(*link));
        pos = search = std::max(end, colon + 3);
    }
    bareMails(text, pos, to, out);
}

}  // namespace

Links LinkDetector::find(QStringView text)
{
    Links out;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        while (pos < size && endsAddress(text[pos])) ++pos;
        qsizetype end = pos;
        while (end < size && !endsAddress(text[end])) ++end;
        // A run without a ":" or "@" holds no link; most runs of a long copy are such words.
        const QStringView word = text.mid(pos, end - pos);
        if (word.contains(u':') || word.contains(u'@')) scanWord(text, pos, end, out);
        pos = end;
    }
    return out;
}

bool LinkDetector::live(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

std::shared_ptr<const LinkDetector::Links> LinkDetector::links(const QString& text)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        // The same shared text is the same text without reading it.
        if (it->text.size() != text.size()) continue;
        if (it->text.constData() != text.constData() && it->text != text) continue;
        Kept found = std::move(*it);
        m_kept.erase(it);
        m_kept.push_front(std::move(found));
        return m_kept.front().links;
    }
    auto made = std::make_shared<const Links>(find(text));
    m_kept.push_front({text, made});
    if (m_kept.size() > kept) m_kept.pop_back();
    return made;
}

LinkDetector& LinkDetector::shared()
{
    static LinkDetector detector;
    return detector;
}

}  // namespace quorlen

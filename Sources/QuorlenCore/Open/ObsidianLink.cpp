#include "Open/ObsidianLink.h"

#include "Open/PercentEncoding.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

std::vector<long long> versionNumbers(QStringView version)
{
    std::vector<long long> numbers;
    // What follows the first "-" is dropped, so "1.2.0-beta" gives 1, 2, 0 and ranks equal to
    // "1.2.0".
    const QList<QStringView> parts = version.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return numbers;
    for (const QStringView piece : parts.first().split(u'.', Qt::SkipEmptyParts)) {
        bool ok = false;
        const long long value = piece.toLongLong(&ok);
        // toLongLong also takes signs and surrounding spaces, so the digits are checked
        // separately. A piece that fails either test counts as 0: "1.x.3" gives 1, 0, 3.
        const bool digits =
            std::ranges::all_of(piece, [](QChar c) { return c >= u'0' && c <= u'9'; });
        numbers.push_back(ok && digits ? value : 0);
    }
    return numbers;
}

// The value of the first item named `name` in an encoded query, decoded; none when missing,
// valueless, broken or empty.
std::optional<QString> queryValue(QStringView query, QStringView name)
{
    for (const QStringView item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QStringView itemName = equals < 0 ? item : item.first(equals);
        // Names are compared as they stand in the link, without decoding. The first match settles
        // the result, even when its value is unusable and a later item has the same name.
        if (itemName != name) continue;
        if (equals < 0) return std::nullopt;
        // The split is at the first "=", so "text=a=b" has the value "a=b".
        std::optional<QString> value = PercentEncoding::decoded(item.sliced(equals + 1));
        if (!value || value->isEmpty()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// A decimal whole number with an optional sign, digits only.
std::optional<long long> strictInteger(QStringView text)
{
    QStringView digits = text;
    if (digits.startsWith(u'+') || digits.startsWith(u'-')) digits = digits.sliced(1);
    if (digits.isEmpty()) return std::nullopt;
    // Checked before the conversion because toLongLong would accept spaces around the number.
    if (!std::ranges::all_of(digits, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    // With the digits known to be good, this catches a number too large for long long.
    if (!ok) return std::nullopt;
    return value;
}

bool equivalent(const QString& a, const QString& b)
{
    // An accented letter may be stored as one code point or as a letter plus a combining mark;
    // normalising to NFC makes both compare equal. Identical strings skip that work.
    return a == b || Unicode::nfc(a) == Unicode::nfc(b);
}

}  // namespace

const QStringList& ObsidianLink::pluginIDs()
{
    static const QStringList kIDs = {otherPluginID.toString(), companionPluginID.toString()};
    return kIDs;
}

QUrl ObsidianLink::pluginPage()
{
    return QUrl(QStringLiteral("https://quorlen.app/help/obsidian-plugin"));
}

QUrl ObsidianLink::open(const QString& vault, const QString& path, std::optional<int> line,
                        const std::optional<QString>& text, const std::optional<QString>& heading)
{
    const std::pair<QString, std::optional<QString>> pairs[] = {
        {u"vault"_s, vault},
        {u"path"_s, path},
        {u"line"_s, line ? std::optional(QString::number(*line)) : std::nullopt},
        {u"text"_s, text},
        {u"heading"_s, heading},
    };
    QStringList pieces;
    for (const auto& [name, value] : pairs) {
        if (!value || value->isEmpty()) continue;
        pieces << name + u'=' + PercentEncoding::encoded(*value, PercentEncoding::componentKeeps);
    }
    const QString link = QStringLiteral("obsidian://quorlen?") + pieces.join(u'&');
    return QUrl::fromEncoded(link.toUtf8(), QUrl::TolerantMode);
}

std::optional<ObsidianLink::Reveal> ObsidianLink::reveal(QStringView link)
{
    const qsizetype colon = link.indexOf(u':');
    // Scheme and host are compared without regard to case, as URLs define them.
    if (colon <= 0 || link.first(colon).toString().toLower() != u"quorlen") return std::nullopt;
    QStringView rest = link.sliced(colon + 1);
    if (!rest.startsWith(u"//")) return std::nullopt;
    rest = rest.sliced(2);
    const qsizetype fragment = rest.indexOf(u'#');
    // The fragment goes first, so a "#" inside the query ends it; a literal one in a value has to
    // be encoded.
    if (fragment >= 0) rest = rest.first(fragment);
    // The host part runs to the first "/" or "?", or to the end when neither is there.
    qsizetype authorityEnd = rest.size();
    for (const QChar stop : {u'/', u'?'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0) authorityEnd = std::min(authorityEnd, at);
    }
    QStringView host = rest.first(authorityEnd);
    // User info and port are cut away, so "me@reveal:80" is read as "reveal".
    if (const qsizetype at = host.lastIndexOf(u'@'); at >= 0) host = host.sliced(at + 1);
    if (const qsizetype port = host.indexOf(u':'); port >= 0) host = host.first(port);
    if (host.toString().toLower() != u"reveal") return std::nullopt;
    const qsizetype question = rest.indexOf(u'?');
    if (question < 0) return std::nullopt;
    const QStringView query = rest.sliced(question + 1);

    std::optional<QString> path = queryValue(query, u"path");
    // The path is the one required item; the others are hints, and a link without them still
    // works.
    if (!path) return std::nullopt;
    Reveal reveal{.path = *path, .line = {}, .text = {}, .heading = {}};
    if (const auto line = queryValue(query, u"line")) {
        const std::optional<long long> value = strictInteger(*line);
        // A line of 0, a negative one or one beyond the range of int is ignored rather than
        // failing the link.
        if (value && *value > 0 && *value <= std::numeric_limits<int>::max())
            reveal.line = static_cast<int>(*value);
    }
    reveal.text = queryValue(query, u"text");
    reveal.heading = queryValue(query, u"heading");
    return reveal;
}

std::optional<int> ObsidianLink::land(const std::vector<Candidate>& candidates,
                                      std::optional<int> line, const std::optional<QString>& text,
                                      const std::optional<QString>& heading, int lineCount)
{
    std::optional<int> target;
    if (line) target = std::clamp(*line, 1, std::max(lineCount, 1));
    // Without text there is nothing to compare with the candidates, so the line, if given, decides
    // alone and the heading has no effect.
    if (!text || text->isEmpty()) return target;
    std::vector<const Candidate*> matches;
    for (const Candidate& candidate : candidates)
        if (equivalent(candidate.text, *text)) matches.push_back(&candidate);
    // A candidate with the right text on the wanted line wins outright, whatever its heading.
    if (target &&
        std::ranges::any_of(matches, [&](const Candidate* c) { return c->line == *target; }))
        return target;
    // Text that is no longer found falls back to the line, or to none when no line was given.
    if (matches.empty()) return target;

    // Reads the heading without a check, so it may be called only when one was given, as the
    // comparison below makes sure.
    const auto headingMatches = [&](const Candidate* c) {
        return c->heading && equivalent(*c->heading, *heading);
    };
    // Nearness to the wanted line comes first, then the heading, then the earlier line. With
    // target 10 and matches at 7 and 13, both are 3 away: a heading that fits just the second
    // picks 13, otherwise 7 wins. Without a target the heading leads.
    const auto better = [&](const Candidate* a, const Candidate* b) {
        if (target) {
            // Widened before subtracting, so that the difference of two distant ints can't
            // overflow.
            const long long da = std::llabs(static_cast<long long>(a->line) - *target);
            const long long db = std::llabs(static_cast<long long>(b->line) - *target);
            if (da != db) return da < db;
        }
        if (heading) {
            const bool ha = headingMatches(a);
            const bool hb = headingMatches(b);
            if (ha != hb) return ha;
        }
        return a->line < b->line;
    };
    const Candidate* best = matches.front();
    for (const Candidate* match : matches)
        if (better(match, best)) best = match;
    return best->line;
}

bool ObsidianLink::pluginOpensLines(QStringView id, QStringView version)
{
    if (id == companionPluginID) return true;
    // The numeric comparison matters here: as text "0.9.0" would rank above "0.60.0", but 9 is
    // less than 60.
    if (id == otherPluginID) return compare(version, u"0.60.0") >= 0;
    return false;
}

int ObsidianLink::compare(QStringView a, QStringView b)
{
    const std::vector<long long> x = versionNumbers(a);
    const std::vector<long long> y = versionNumbers(b);
    for (size_t i = 0; i < std::max(x.size(), y.size()); ++i) {
        // The shorter version is filled up with zeros, so "1.2" equals "1.2.0", and an empty
        // version ranks as 0.
        const long long p = i < x.size() ? x[i] : 0;
        const long long q = i < y.size() ? y[i] : 0;
        if (p != q) return p < q ? -1 : 1;
    }
    return 0;
}

}  // namespace quorlen

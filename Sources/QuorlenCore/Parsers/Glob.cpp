#include "Parsers/Glob.h"

#include "Text/Unicode.h"

#include <QHash>

#include <algorithm>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorlen {

namespace {

// Characters as integers: a one-unit character is its code unit; any longer character (a
// surrogate pair, a base with combining marks, CR LF) gets an id above the code-unit range,
// shared by every character with the same canonical composition.
using Symbol = std::uint32_t;
constexpr Symbol kFirstLongSymbol = 0x10000;
// Marks a pattern's "*" or "?" that stands for itself: it matches that character only.
constexpr Symbol kLiteral = 0x80000000u;

class Alphabet {
public:
    // The text's characters; `literal` lists code-unit positions whose character is marked.
    std::vector<Symbol> symbols(QStringView text, const std::vector<qsizetype>& literal = {})
    {
        std::vector<Symbol> out;
        const auto marked = [&](qsizetype at, Symbol symbol) {
            return std::find(literal.begin(), literal.end(), at) != literal.end()
                       ? symbol | kLiteral
                       : symbol;
        };
        if (Unicode::isAscii(text) && !text.contains(u'\r')) {
            out.reserve(static_cast<size_t>(text.size()));
            for (qsizetype i = 0; i < text.size(); ++i)
                out.push_back(literal.empty() ? text[i].unicode() : marked(i, text[i].unicode()));
            return out;
        }
        const auto clusters = Unicode::graphemes(text);
        out.reserve(clusters.size());
        for (const auto& g : clusters) {
            const QString composed = Unicode::nfc(text.mid(g.start, g.length));
            if (composed.size() == 1) {
                out.push_back(marked(g.start, composed.front().unicode()));
                continue;
            }
            auto it = m_long.constFind(composed);
            if (it == m_long.constEnd())
                it = m_long.insert(composed, kFirstLongSymbol + static_cast<Symbol>(m_long.size()));
            out.push_back(*it);
        }
        return out;
    }

private:
    QHash<QString, Symbol> m_long;
};

class Matcher {
public:
    Matcher(std::vector<Symbol> pattern, std::vector<Symbol> subject)
        : m_p(std::move(pattern)),
          m_s(std::move(subject)),
          m_width(m_s.size() + 1),
          m_memo((m_p.size() + 1) * m_width, kUnknown)
    {
    }

    bool step(size_t p, size_t s)
    {
        std::int8_t& slot = m_memo[p * m_width + s];
        if (slot != kUnknown) return slot == kTrue;
        const bool result = decide(p, s);
        slot = result ? kTrue : kFalse;
        return result;
    }

private:
    static constexpr std::int8_t kUnknown = -1, kFalse = 0, kTrue = 1;

    bool decide(size_t p, size_t s)
    {
        const size_t m = m_p.size(), n = m_s.size();
        if (p == m) return s == n;
        const Symbol c = m_p[p];
        if (c == u'*' && p + 1 < m && m_p[p + 1] == u'*') {
            if (p + 2 < m && m_p[p + 2] == u'/') {
                // "**/": no folder at all, or any run ending at a folder boundary.
                if (step(p + 3, s)) return true;
                for (size_t k = s; k < n; ++k) {
                    if (m_s[k] == u'/' && step(p + 3, k + 1)) return true;
                }
                return false;
            }
            for (size_t k = s; k <= n; ++k) {
                if (step(p + 2, k)) return true;
            }
            return false;
        }
        if (c == u'*') {
            if (step(p + 1, s)) return true;
            for (size_t k = s; k < n; ++k) {
                if (m_s[k] == u'/') return false;
                if (step(p + 1, k + 1)) return true;
            }
            return false;
        }
        if (s == n) return false;
        if (c == u'?') return m_s[s] != u'/' && step(p + 1, s + 1);
        return (c & ~kLiteral) == m_s[s] && step(p + 1, s + 1);
    }

    std::vector<Symbol> m_p, m_s;
    size_t m_width;
    std::vector<std::int8_t> m_memo;
};

// Whether a pattern (its leading "/" taken off) is the common case matched without allocating:
// ASCII literal runs joined by single stars, with no "?" and no "/". Every character is then
// one code unit, and the runs can be found left to right, the first at the start and the last
// at the end.
bool isPlain(QStringView pattern)
{
    for (const QChar c : pattern) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'?' || u == u'/' || u == u'\r') return false;
    }
    return !pattern.contains(u"**");
}

// A plain pattern against a subject; none when the subject is not ASCII or holds a CR, which
// take the general matcher.
std::optional<bool> plainMatch(QStringView pattern, QStringView subject)
{
    if (!Unicode::isAscii(subject) || subject.contains(u'\r')) return std::nullopt;
    // A star never runs across "/", and no run holds one.
    if (subject.contains(u'/')) return false;
    qsizetype star = pattern.indexOf(u'*');
    if (star < 0) return subject == pattern;
    const QStringView head = pattern.left(star);
    if (!subject.startsWith(head)) return false;
    qsizetype at = head.size();
    QStringView rest = pattern.mid(star + 1);
    while ((star = rest.indexOf(u'*')) >= 0) {
        const QStringView run = rest.left(star);
        const qsizetype found = subject.indexOf(run, at);
        if (found < 0) return false;
        at = found + run.size();
        rest = rest.mid(star + 1);
    }
    return subject.size() - at >= rest.size() && subject.endsWith(rest);
}

}  // namespace

QStringView Glob::fileName(QStringView path)
{
    qsizetype end = path.size();
    while (end > 0 && path[end - 1] == u'/') --end;
    if (end == 0) return path;
    const qsizetype slash = path.left(end).lastIndexOf(u'/');
    return path.mid(slash + 1, end - slash - 1);
}

Glob::Glob(QString pattern, std::vector<qsizetype> literal)
    : pattern(std::move(pattern)), literal(std::move(literal))
{
    const QStringView working =
        QStringView(this->pattern).mid(this->pattern.startsWith(u'/') ? 1 : 0);
    m_wholePath = this->pattern.contains(u'/');
    m_plain = this->literal.empty() && isPlain(working);
}

bool Glob::matches(QStringView path) const
{
    const bool anchored = pattern.startsWith(u'/');
    const QStringView working = QStringView(pattern).mid(anchored ? 1 : 0);
    const QStringView subject = m_wholePath ? path : fileName(path);
    if (m_plain)
        if (auto quick = plainMatch(working, subject)) return *quick;
    std::vector<qsizetype> marks = literal;
    if (anchored) {
        for (qsizetype& at : marks) --at;
    }
    Alphabet alphabet;
    auto p = alphabet.symbols(working, marks);
    auto s = alphabet.symbols(subject);
    Matcher matcher(std::move(p), std::move(s));
    return matcher.step(0, 0);
}

}  // namespace quorlen

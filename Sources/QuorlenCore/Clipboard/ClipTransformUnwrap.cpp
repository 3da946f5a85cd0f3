#include "Clipboard/ClipTransform.h"

#include "Clipboard/ClipText.h"
#include "Text/LineSplit.h"
#include "Text/TextLines.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace quorlen::ClipTransforms {

namespace {

enum class Kind { paragraph, heading, list, quote, table, fence, code };

struct OutputLine {
    QStringView view;          // the line as it came, until something is joined to it
    std::optional<Kind> kind;  // none for a blank line
    int block = 0;
    QString joined;  // the line with what was joined to it, once something was
    bool isJoined = false;

    void join(QStringView more)
    {
        if (!isJoined) {
            joined = view.toString();
            isJoined = true;
        }
        joined += u' ';
        joined += more;
    }
    QStringView text() const { return isJoined ? QStringView(joined) : view; }
};

bool mayStartStructure(QStringView t)
{
    if (t.isEmpty()) return false;
    const QChar c = t[0];
    return c == u'-' || c == u'*' || c == u'+' || c == u'#' || c == u'>' || c == u'|' ||
           c.isDigit() || c.isHighSurrogate();
}

// The kind of a structural line (trimmed), or none for a plain line.
std::optional<Kind> structuralKind(QStringView t)
{
    static const QRegularExpression structural =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] |#|>|\\|"));
    static const QRegularExpression heading = ClipText::prefixRegex(QStringLiteral("#{1,6} "));
    static const QRegularExpression list =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] "));
    if (!mayStartStructure(t) || !ClipText::matches(structural, t)) return std::nullopt;
    if (t[0] == u'#' && ClipText::matches(heading, t)) return Kind::heading;
    if (ClipText::matches(list, t)) return Kind::list;
    if (t[0] == u'>') return Kind::quote;
    if (t[0] == u'|') return Kind::table;
    return Kind::paragraph;
}

qsizetype sharedIndentation(const std::vector<QStringView>& lines)
{
    qsizetype least = std::numeric_limits<qsizetype>::max();
    for (QStringView line : lines) {
        if (ClipText::isBlank(line)) continue;
        least = std::min(least, ClipText::indentation(line));
        if (least == 0) break;
    }
    return least == std::numeric_limits<qsizetype>::max() ? 0 : least;
}

// The lines with only their indentation relative to the least indented line, trailing spacing
// dropped, and what the walk asks of each line worked out once.
struct NormalisedLines {
    std::vector<QStringView> lines;
    std::vector<qsizetype> indents;
    std::vector<QStringView> trimmed;
    // Whether every line from i up to the next blank line is indented by at least 4, worked out
    // once from the end so the walk stays linear.
    std::vector<bool> indentedRun;

    explicit NormalisedLines(QStringView text) : lines(LineSplit::views(text))
    {
        const qsizetype base = sharedIndentation(lines);
        const size_t n = lines.size();
        indents.resize(n);
        trimmed.resize(n);
        for (size_t u = 0; u < n; ++u) {
            QStringView& line = lines[u];
            if (base > 0) line = line.mid(std::min(ClipText::indentation(line), base));
            line = ClipText::withoutTrailingSpacing(line);
            indents[u] = ClipText::indentation(line);
            trimmed[u] = ClipText::trimmedView(line);
        }
        indentedRun.assign(n + 1, true);
        for (size_t u = n; u-- > 0;)
            indentedRun[u] = trimmed[u].isEmpty() || (indents[u] >= 4 && indentedRun[u + 1]);
    }
};

// Walks the lines in order and sorts each into a block: a fence and what it encloses, a
// structural line (heading, list item, quote, table row), an indented code block, or a
// paragraph whose wrapped lines are joined into one.
class Unwrapper {
public:
    explicit Unwrapper(size_t count) { m_out.reserve(count); }

    void take(QStringView line, QStringView trimmed, bool startsIndentedRun)
    {
        if (trimmed.startsWith(u"```") || trimmed.startsWith(u"~~~")) return fenceLine(line);
        if (m_inFence) return appendToLastBlock(line, Kind::fence);
        if (trimmed.isEmpty()) return blankLine(line);
        if (!m_inCode) {
            if (const std::optional<Kind> kind = structuralKind(trimmed))
                return structuralLine(line, *kind);
            if (m_mayJoin) {
                m_out.back().join(trimmed);
                m_mayJoin = !m_codeBegun;
                return;
            }
            if (startsIndentedRun) return codeStart(line);
            push(trimmed, Kind::paragraph, ++m_blocks);
            m_mayJoin = !m_codeBegun;
            return;
        }
        appendToLastBlock(line, Kind::code);
        m_mayJoin = !m_codeBegun;
    }

    // The blocks' lines, an empty line between blocks unless the text is line art.
    QString joined(bool art, qsizetype sizeHint) const
    {
        QString result;
        result.reserve(sizeHint);
        for (size_t i = 0; i < m_out.size(); ++i) {
            if (i > 0) {
                result += u'\n';
                const OutputLine& before = m_out[i - 1];
                if (!art && before.kind && m_out[i].kind && before.block != m_out[i].block)
                    result += u'\n';
            }
            result += m_out[i].text();
        }
        return result;
    }

private:
    void push(QStringView line, std::optional<Kind> kind, int block)
    {
        OutputLine o;
        o.view = line;
        o.kind = kind;
        o.block = block;
        m_out.push_back(std::move(o));
    }

    void appendToLastBlock(QStringView line, Kind orKind)
    {
        if (!m_out.empty() && m_out.back().kind) {
            push(line, m_out.back().kind, m_out.back().block);
        } else {
            push(line, orKind, ++m_blocks);
        }
    }

    void fenceLine(QStringView line)
    {
        if (m_inFence && !m_out.empty() && m_out.back().kind) {
            push(line, m_out.back().kind, m_out.back().block);
        } else {
            push(line, Kind::fence, ++m_blocks);
        }
        m_inFence = !m_inFence;
        m_mayJoin = false;
    }

    void blankLine(QStringView line)
    {
        push(line, std::nullopt, 0);
        m_mayJoin = m_inCode = m_codeBegun = false;
    }

    void structuralLine(QStringView line, Kind kind)
    {
        // List items, quotes and table rows in a row stay one block.
        const bool continues = (kind == Kind::list || kind == Kind::quote || kind == Kind::table) &&
                               !m_out.empty() && m_out.back().kind == kind;
        push(line, kind, continues ? m_out.back().block : ++m_blocks);
        m_mayJoin = kind == Kind::heading ? false : !m_codeBegun;
    }

    void codeStart(QStringView line)
    {
        push(line, Kind::code, ++m_blocks);
        m_inCode = m_codeBegun = true;
        m_mayJoin = false;
    }

    std::vector<OutputLine> m_out;
    int m_blocks = 0;
    // Between an opening fence line and its closing one: lines are kept as they are.
    bool m_inFence = false;
    // The next plain line continues the last line (a wrapped paragraph or list item).
    bool m_mayJoin = false;
    // Inside an indented code block: lines are kept as they are, until a blank line.
    bool m_inCode = false;
    // An indented code block began since the last blank line: nothing after it joins.
    bool m_codeBegun = false;
};

}  // namespace

QString unwrap(QStringView text)
{
    const NormalisedLines normalised(text);
    Unwrapper unwrapper(normalised.lines.size());
    for (size_t i = 0; i < normalised.lines.size(); ++i)
        unwrapper.take(normalised.lines[i], normalised.trimmed[i], normalised.indentedRun[i]);
    return unwrapper.joined(looksLikeLineArt(text), text.size() + text.size() / 16);
}

}  // namespace quorlen::ClipTransforms

#include "Clipboard/ClipTransform.h"

#include "Clipboard/ClipText.h"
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

}  // namespace

QString unwrap(QStringView text)
{
    // Normalise: only indentation relative to the least indented line survives.
    const ClipText::Lines split = ClipText::splitLines(text);
    std::vector<QStringView> working = split.lines;
    const qsizetype base = sharedIndentation(working);
    const qsizetype n = static_cast<qsizetype>(working.size());
    std::vector<qsizetype> indents(static_cast<size_t>(n));
    std::vector<QStringView> trimmed(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const auto u = static_cast<size_t>(i);
        QStringView& line = working[u];
        if (base > 0) line = line.mid(std::min(ClipText::indentation(line), base));
        line = ClipText::withoutTrailingSpacing(line);
        indents[u] = ClipText::indentation(line);
        trimmed[u] = ClipText::trimmedView(line);
    }

    // Whether every line from i up to the next blank line is indented by at least 4, worked
    // out once from the end so the walk below stays linear.
    std::vector<bool> indentedRun(static_cast<size_t>(n) + 1, true);
    for (qsizetype i = n - 1; i >= 0; --i) {
        const auto u = static_cast<size_t>(i);
        indentedRun[u] = trimmed[u].isEmpty() || (indents[u] >= 4 && indentedRun[u + 1]);
    }

    std::vector<OutputLine> out;
    out.reserve(static_cast<size_t>(n));
    int blocks = 0;
    bool inFence = false;
    bool mayJoin = false;
    bool inCode = false;
    bool codeBegun = false;

    auto push = [&](QStringView line, std::optional<Kind> kind, int block) {
        OutputLine o;
        o.view = line;
        o.kind = kind;
        o.block = block;
        out.push_back(std::move(o));
    };
    auto appendToLastBlock = [&](QStringView line, Kind orKind) {
        if (!out.empty() && out.back().kind) {
            push(line, out.back().kind, out.back().block);
        } else {
            push(line, orKind, ++blocks);
        }
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QStringView line = working[static_cast<size_t>(i)];
        const QStringView t = trimmed[static_cast<size_t>(i)];

        if (t.startsWith(u"```") || t.startsWith(u"~~~")) {
            if (inFence && !out.empty() && out.back().kind) {
                push(line, out.back().kind, out.back().block);
            } else {
                push(line, Kind::fence, ++blocks);
            }
            inFence = !inFence;
            mayJoin = false;
            continue;
        }
        if (inFence) {
            appendToLastBlock(line, Kind::fence);
            continue;
        }
        if (t.isEmpty()) {
            push(line, std::nullopt, 0);
            mayJoin = inCode = codeBegun = false;
            continue;
        }
        if (!inCode) {
            if (const std::optional<Kind> kind = structuralKind(t)) {
                const bool continues =
                    (*kind == Kind::list || *kind == Kind::quote || *kind == Kind::table) &&
                    !out.empty() && out.back().kind == kind;
                push(line, kind, continues ? out.back().block : ++blocks);
                inCode = false;
                mayJoin = *kind == Kind::heading ? false : !codeBegun;
                continue;
            }
        }
        if (inCode) {
            appendToLastBlock(line, Kind::code);
            mayJoin = !codeBegun;
            continue;
        }
        if (mayJoin) {
            out.back().join(t);
            inCode = false;
            mayJoin = !codeBegun;
            continue;
        }
        if (indentedRun[static_cast<size_t>(i)]) {
            push(line, Kind::code, ++blocks);
            inCode = codeBegun = true;
            mayJoin = false;
        } else {
            push(t, Kind::paragraph, ++blocks);
            inCode = false;
            mayJoin = !codeBegun;
        }
    }

    const bool art = looksLikeLineArt(text);
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < out.size(); ++i) {
        if (i > 0) {
            result += u'\n';
            const OutputLine& before = out[i - 1];
            if (!art && before.kind && out[i].kind && before.block != out[i].block) result += u'\n';
        }
        result += out[i].text();
    }
    return result;
}

}  // namespace quorlen::ClipTransforms

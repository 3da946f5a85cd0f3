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
    QString text;
    std::optional<Kind> kind;  // none for a blank line
    int block = 0;
};

bool mayStartStructure(QStringView t)
{
    if (t.isEmpty()) return false;
    const QChar c = t[0];
    return c == u'-' || c == u'*' || c == u'+' || c == u'#' || c == u'>' || c == u'|' || c.isDigit()
        || c.isHighSurrogate();
}

// The kind of a structural line (trimmed), or none for a plain line.
std::optional<Kind> structuralKind(QStringView t)
{
    static const QRegularExpression structural =
        ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] |#|>|\\|"));
    static const QRegularExpression heading = ClipText::prefixRegex(QStringLiteral("#{1,6} "));
    static const QRegularExpression list = ClipText::prefixRegex(QStringLiteral("[-*+] |\\d+[.)] "));
    if (!mayStartStructure(t) || !ClipText::matches(structural, t)) return std::nullopt;
    if (t[0] == u'#' && ClipText::matches(heading, t)) return Kind::heading;
    if (ClipText::matches(list, t)) return Kind::list;
    if (t[0] == u'>') return Kind::quote;
    if (t[0] == u'|') return Kind::table;
    return Kind::paragraph;
}

qsizetype sharedIndentation(const QStringList& lines)
{
    qsizetype least = std::numeric_limits<qsizetype>::max();
    for (const QString& line : lines) {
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
    QStringList working = lines(text);
    const qsizetype base = sharedIndentation(working);
    const qsizetype n = working.size();
    std::vector<qsizetype> indents(static_cast<size_t>(n));
    std::vector<QString> trimmed(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        QString& line = working[i];
        if (base > 0) line.remove(0, std::min(ClipText::indentation(line), base));
        line = trimTrailing(line);
        indents[static_cast<size_t>(i)] = ClipText::indentation(line);
        trimmed[static_cast<size_t>(i)] = trimmingWhitespace(line);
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

    auto appendToLastBlock = [&](const QString& line, Kind orKind) {
        if (!out.empty() && out.back().kind) {
            out.push_back({line, out.back().kind, out.back().block});
        } else {
            out.push_back({line, orKind, ++blocks});
        }
    };

    for (qsizetype i = 0; i < n; ++i) {
        const QString& line = working[i];
        const QString& t = trimmed[static_cast<size_t>(i)];

        if (t.startsWith(u"```") || t.startsWith(u"~~~")) {
            if (inFence && !out.empty() && out.back().kind) {
                out.push_back({line, out.back().kind, out.back().block});
            } else {
                out.push_back({line, Kind::fence, ++blocks});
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
            out.push_back({line, std::nullopt, 0});
            mayJoin = inCode = codeBegun = false;
            continue;
        }
        if (!inCode) {
            if (const std::optional<Kind> kind = structuralKind(t)) {
                const bool continues = (*kind == Kind::list || *kind == Kind::quote || *kind == Kind::table)
                    && !out.empty() && out.back().kind == kind;
                out.push_back({line, kind, continues ? out.back().block : ++blocks});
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
            out.back().text += u' ';
            out.back().text += t;
            inCode = false;
            mayJoin = !codeBegun;
            continue;
        }
        if (indentedRun[static_cast<size_t>(i)]) {
            out.push_back({line, Kind::code, ++blocks});
            inCode = codeBegun = true;
            mayJoin = false;
        } else {
            out.push_back({t, Kind::paragraph, ++blocks});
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
        result += out[i].text;
    }
    return result;
}

}  // namespace quorlen::ClipTransforms

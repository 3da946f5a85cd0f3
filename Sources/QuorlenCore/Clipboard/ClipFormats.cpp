#include "Clipboard/ClipFormats.h"

#include "Clipboard/ClipText.h"
#include "Clipboard/ClipTransform.h"
#include "Markdown/InlineMarkdown.h"
#include "Text/TextLines.h"

#include <QStringList>

namespace quorlen::ClipFormats {

namespace {

bool sameStyle(const Run& a, const Run& b)
{
    return a.bold == b.bold && a.italic == b.italic && a.link == b.link;
}

bool onlySpacesAndTabs(const QString& text)
{
    for (QChar c : text) {
        if (c != u' ' && c != u'\t') return false;
    }
    return !text.isEmpty();
}

// Neighbouring runs of one style joined; spaces between two runs of the same emphasis join them.
std::vector<Run> merged(const std::vector<Run>& runs)
{
    std::vector<Run> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!out.empty() && sameStyle(out.back(), run)) {
            out.back().text += run.text;
            continue;
        }
        if (onlySpacesAndTabs(run.text) && !run.link && !out.empty() &&
            (out.back().bold || out.back().italic) && i + 1 < runs.size() &&
            sameStyle(runs[i + 1], out.back())) {
            out.back().text += run.text;
            continue;
        }
        out.push_back(run);
    }
    return out;
}

QString escaped(QStringView text)
{
    QString out = text.toString();
    out.replace(u'&', QStringLiteral("&amp;"));
    out.replace(u'<', QStringLiteral("&lt;"));
    out.replace(u'>', QStringLiteral("&gt;"));
    out.replace(u'"', QStringLiteral("&quot;"));
    return out;
}

QString inlineHtml(QStringView line)
{
    QString out;
    for (const InlineMarkdown::Span& span : InlineMarkdown::spans(line)) {
        QString html = escaped(span.text);
        if (span.code) html = QStringLiteral("<code>") + html + QStringLiteral("</code>");
        if (span.italic) html = QStringLiteral("<em>") + html + QStringLiteral("</em>");
        if (span.bold) html = QStringLiteral("<strong>") + html + QStringLiteral("</strong>");
        if (span.link) {
            html = QStringLiteral("<a href=\"") + escaped(*span.link) + QStringLiteral("\">") +
                   html + QStringLiteral("</a>");
        }
        out += html;
    }
    return out;
}

}  // namespace

QString markdown(const std::vector<Run>& runs)
{
    static const QRegularExpression bullet =
        ClipText::prefixRegex(QStringLiteral("\\s*[•◦▪‣·]\\s+"));
    QString text;
    for (const Run& run : merged(runs)) {
        qsizetype begin = 0;
        qsizetype end = run.text.size();
        while (begin < end && run.text[begin] == u' ') ++begin;
        while (end > begin && run.text[end - 1] == u' ') --end;
        const QStringView core = QStringView(run.text).mid(begin, end - begin);
        if (core.isEmpty() || trimmingWhitespace(core) != core) {
            text += run.text;
            continue;
        }
        QString wrapped = core.toString();
        if (run.italic) wrapped = u'*' + wrapped + u'*';
        if (run.bold) wrapped = QStringLiteral("**") + wrapped + QStringLiteral("**");
        if (run.link) wrapped = u'[' + wrapped + QStringLiteral("](") + *run.link + u')';
        text += QStringView(run.text).left(begin);
        text += wrapped;
        text += QStringView(run.text).mid(end);
    }

    QStringList lines = ClipTransforms::lines(text);
    for (QString& line : lines) {
        const QRegularExpressionMatch m = bullet.match(line);
        if (m.hasMatch()) line = QStringLiteral("- ") + line.mid(m.capturedEnd());
    }
    return ClipTransforms::trimTrailing(lines.join(u'\n'));
}

QString html(QStringView markdown)
{
    QStringList blocks;
    QStringList paragraph;
    QStringList items;
    std::optional<QStringList> code;

    const auto flush = [&] {
        if (!paragraph.isEmpty()) {
            QStringList parts;
            for (const QString& line : paragraph) parts.append(inlineHtml(line));
            blocks.append(QStringLiteral("<p>") + parts.join(QStringLiteral("<br>")) +
                          QStringLiteral("</p>"));
            paragraph.clear();
        }
        if (!items.isEmpty()) {
            QString list = QStringLiteral("<ul>");
            for (const QString& item : items)
                list += QStringLiteral("<li>") + inlineHtml(item) + QStringLiteral("</li>");
            blocks.append(list + QStringLiteral("</ul>"));
            items.clear();
        }
    };
    const auto closeCode = [&] {
        QStringList escapedLines;
        for (const QString& line : *code) escapedLines.append(escaped(line));
        blocks.append(QStringLiteral("<pre style=\"font-family: Menlo, monospace\">") +
                      escapedLines.join(u'\n') + QStringLiteral("</pre>"));
        code.reset();
    };

    static const QRegularExpression listItem = ClipText::prefixRegex(QStringLiteral("[-*+] "));
    static const QRegularExpression heading = ClipText::prefixRegex(QStringLiteral("(#{1,6}) "));
    for (const QString& line : ClipTransforms::lines(markdown)) {
        const QString trimmed = trimmingWhitespace(line);
        if (trimmed.startsWith(u"```")) {
            if (code) {
                closeCode();
            } else {
                flush();
                code.emplace();
            }
        } else if (code) {
            code->append(line);
        } else if (trimmed.isEmpty()) {
            flush();
        } else if (const QRegularExpressionMatch m = listItem.match(trimmed); m.hasMatch()) {
            if (!paragraph.isEmpty()) flush();
            items.append(trimmed.mid(m.capturedEnd()));
        } else if (const QRegularExpressionMatch h = heading.match(trimmed); h.hasMatch()) {
            flush();
            const QString level = QString::number(h.capturedLength(1));
            blocks.append(QStringLiteral("<h") + level + u'>' +
                          inlineHtml(QStringView(trimmed).mid(h.capturedEnd())) +
                          QStringLiteral("</h") + level + u'>');
        } else {
            if (!items.isEmpty()) flush();
            paragraph.append(trimmed);
        }
    }
    if (code) closeCode();
    flush();
    return blocks.join(u'\n');
}

}  // namespace quorlen::ClipFormats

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

// Appends `text` with the four characters HTML gives meaning to written as entities.
void appendEscaped(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QStringView entity;
        switch (text[i].unicode()) {
            case u'&':
                entity = u"&amp;";
                break;
            case u'<':
                entity = u"&lt;";
                break;
            case u'>':
                entity = u"&gt;";
                break;
            case u'"':
                entity = u"&quot;";
                break;
            default:
                continue;
        }
        out += text.mid(from, i - from);
        out += entity;
        from = i + 1;
    }
    out += text.mid(from);
}

QString escaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

void appendInlineHtml(QString& out, QStringView line)
{
    for (const InlineMarkdown::Span& span : InlineMarkdown::spans(line)) {
        if (span.link) {
            out += u"<a href=\"";
            appendEscaped(out, *span.link);
            out += u"\">";
        }
        if (span.bold) out += u"<strong>";
        if (span.italic) out += u"<em>";
        if (span.code) out += u"<code>";
        appendEscaped(out, span.text);
        if (span.code) out += u"</code>";
        if (span.italic) out += u"</em>";
        if (span.bold) out += u"</strong>";
        if (span.link) out += u"</a>";
    }
}

QString inlineHtml(QStringView line)
{
    QString out;
    appendInlineHtml(out, line);
    return out;
}

// "- ", "* " or "+ " at the start of a trimmed line.
bool isListItem(QStringView trimmed)
{
    return trimmed.size() >= 2 &&
           (trimmed[0] == u'-' || trimmed[0] == u'*' || trimmed[0] == u'+') && trimmed[1] == u' ';
}

// The level of a heading ("#" to "######" and a space), 0 for any other line.
qsizetype headingLevel(QStringView trimmed)
{
    qsizetype level = 0;
    while (level < trimmed.size() && trimmed[level] == u'#') ++level;
    return level >= 1 && level <= 6 && level < trimmed.size() && trimmed[level] == u' ' ? level : 0;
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
            QString block = QStringLiteral("<p>");
            for (qsizetype i = 0; i < paragraph.size(); ++i) {
                if (i > 0) block += u"<br>";
                appendInlineHtml(block, paragraph[i]);
            }
            block += u"</p>";
            blocks.append(block);
            paragraph.clear();
        }
        if (!items.isEmpty()) {
            QString list = QStringLiteral("<ul>");
            for (const QString& item : items) {
                list += u"<li>";
                appendInlineHtml(list, item);
                list += u"</li>";
            }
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
        } else if (isListItem(trimmed)) {
            if (!paragraph.isEmpty()) flush();
            items.append(trimmed.mid(2));
        } else if (const qsizetype level = headingLevel(trimmed); level > 0) {
            flush();
            const QString number = QString::number(level);
            blocks.append(QStringLiteral("<h") + number + u'>' +
                          inlineHtml(QStringView(trimmed).mid(level + 1)) + QStringLiteral("</h") +
                          number + u'>');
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

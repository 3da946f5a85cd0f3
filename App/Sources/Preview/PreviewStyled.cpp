/*
 * Parses the text as Markdown into a throwaway document, then writes new HTML from the format of
 * each text fragment, so that only code, bold, italics and links keep their look.
 */
#include "Preview/PreviewStyled.h"

#include "Panel/Typeface.h"

#include <QFontDatabase>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

using namespace Qt::StringLiterals;

namespace quorlen {

QString PreviewStyled::html(const QString& text)
{
    QTextDocument document;
    document.setMarkdown(text, QTextDocument::MarkdownNoHTML);
    const QString mono = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const QString monoSize = QString::number(Typeface::sized(11).pointSizeF(), 'f', 1);
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString html;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            // Escaping comes first: once the piece is wrapped, it would turn the tags into visible
            // text.
            QString piece = fragment.text().toHtmlEscaped();
            // One arg() call with all three values fills the places in a single pass, so a percent
            // sign and digit inside the piece stay as they are.
            if (format.fontFixedPitch())
                piece = u"<span style=\"font-family:'%1'; font-size:%2pt\">%3</span>"_s.arg(
                    mono, monoSize, piece);
            if (format.fontWeight() >= QFont::DemiBold) piece = u"<b>"_s + piece + u"</b>"_s;
            if (format.fontItalic()) piece = u"<i>"_s + piece + u"</i>"_s;
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                piece = u"<a href=\"%1\">%2</a>"_s.arg(format.anchorHref().toHtmlEscaped(), piece);
            html += piece;
        }
        if (!html.isEmpty()) blocks << html;
    }
    // When no block has content, as with an empty text, the escaped input itself is returned.
    if (blocks.isEmpty()) return text.toHtmlEscaped();
    return blocks.join(u"<br>"_s);
}

}  // namespace quorlen

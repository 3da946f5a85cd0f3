/*
 * Converts between RTF or HTML and a flat list of styled runs. RtfReader walks the bytes once with
 * a stack of groups, while HTML is parsed by QTextDocument and read block by block; both feed
 * Runs, which merges neighbours of equal style. toRtf() goes the other way and writes link fields
 * in the shape the reader understands. The remaining functions answer questions about a finished
 * list.
 */
#include "Clipboard/RichText.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

using Run = ClipFormats::Run;

// Characters 0x80 to 0x9F of code page 1252, which the \'hh escapes of RTF use unless the
// document says otherwise; the rest of the page is Latin-1.
constexpr std::array<char16_t, 32> kCp1252{
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromCp1252(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252[byte - 0x80]);
    return QChar(static_cast<char16_t>(byte));
}

// Runs with one style each: a character of the same style as the last run joins it.
class Runs {
public:
    // Empty text is dropped first, so no empty run is stored. Links are compared too, so two
    // adjoining links with different targets stay separate.
    void append(const QString& text, bool bold, bool italic, const std::optional<QString>& link)
    {
        if (text.isEmpty()) return;
        if (!m_runs.empty()) {
            Run& last = m_runs.back();
            if (last.bold == bold && last.italic == italic && last.link == link) {
                last.text += text;
                return;
            }
        }
        m_runs.push_back({text, bold, italic, link});
    }
    // Moves the list out, so it is meant as the last call on the object.
    std::vector<Run> take() { return std::move(m_runs); }

private:
    std::vector<Run> m_runs;
};

// Groups whose text is not part of the document: tables of fonts, colours and styles,
// document facts, pictures and embedded objects, headers and footers.
bool skippedDestination(QStringView word)
{
    static constexpr const char16_t* words[] = {u"fonttbl",
                                                u"colortbl",
                                                u"stylesheet",
                                                u"info",
                                                u"pict",
                                                u"object",
                                                u"header",
                                                u"headerl",
                                                u"headerr",
                                                u"headerf",
                                                u"footer",
                                                u"footerl",
                                                u"footerr",
                                                u"footerf",
                                                u"footnote",
                                                u"listtable",
                                                u"listoverridetable",
                                                u"rsidtbl",
                                                u"generator",
                                                u"xmlnstbl",
                                                u"themedata",
                                                u"colorschememapping",
                                                u"latentstyles",
                                                u"datastore",
                                                u"filetbl",
                                                u"revtbl",
                                                u"nonshppict"};
    return std::ranges::any_of(words,
                               [&](const char16_t* name) { return word == QStringView(name); });
}

// The quoted form is tried first and may have switches such as \l before it; its target may
// contain spaces. The bare form stops at a space, quote or backslash. An empty target, as in
// HYPERLINK "", gives none.
std::optional<QString> hyperlinkTarget(const QString& instruction)
{
    static const QRegularExpression quoted(
        QStringLiteral("^\\s*HYPERLINK\\s+(?:\\\\[a-z]\\s+)*\"([^\"]*)\""));
    static const QRegularExpression bare(QStringLiteral("^\\s*HYPERLINK\\s+([^\\s\\\\\"]+)"));
    for (const QRegularExpression* pattern : {&quoted, &bare}) {
        const QRegularExpressionMatch match = pattern->match(instruction);
        if (match.hasMatch() && !match.captured(1).isEmpty()) return match.captured(1);
    }
    return std::nullopt;
}

// A single-use reader: m_at moves forward through the data and the innermost group holds the
// current style. It keeps a reference to the bytes, so they must outlive it.
class RtfReader {
public:
    explicit RtfReader(const QByteArray& data) : m_data(data) {}

    // Stops at the brace that closes the outermost group, ignoring what follows. Data that ends
    // early still gives the runs gathered so far.
    std::optional<std::vector<Run>> read()
    {
        if (!m_data.startsWith("{\\rtf")) return std::nullopt;
        while (m_at < m_data.size()) {
            const char c = m_data[m_at++];
            if (c == '{') {
                // A new group starts with its parent's style, destination and link, and its
                // changes vanish when it closes. The instruction text is cleared because close()
                // appends it to the parent, which would otherwise receive its own text twice.
                Group inner = m_groups.empty() ? Group{} : m_groups.back();
                inner.instruction.clear();
                m_groups.push_back(inner);
            } else if (c == '}') {
                if (m_groups.empty()) break;
                close();
                if (m_groups.empty()) break;
            } else if (c == '\\') {
                // Raw line ends in RTF are only source formatting; breaks in the text come from
                // control words.
                control();
            } else if (c != '\r' && c != '\n') {
                put(fromCp1252(static_cast<unsigned char>(c)));
            }
        }
        return m_runs.take();
    }

private:
    enum class Destination { text, skipped, instruction };
    struct Group {
        bool bold = false;
        bool italic = false;
        Destination destination = Destination::text;
        int uc = 1;
        std::optional<QString> link;
        QString instruction;
    };

    void close()
    {
        const Group closed = std::move(m_groups.back());
        m_groups.pop_back();
        // The end of a field's instruction: its link holds for the field's result, the
        // instruction group's sibling.
        if (closed.destination == Destination::instruction && !m_groups.empty()) {
            // In {\field{\*\fldinst{HYPERLINK "x"}}{\fldrslt{y}}} the innermost group first hands
            // its text to the fldinst group. Closing that one sets the link on the field group,
            // and the fldrslt group copies it when it opens, so "y" gets the link x.
            Group& outer = m_groups.back();
            if (outer.destination == Destination::instruction)
                outer.instruction += closed.instruction;
            else
                outer.link = hyperlinkTarget(closed.instruction);
        }
        m_ignorable = false;
    }

    // Runs just after a backslash. A letter starts a control word and is left for word() to read;
    // any other character is a complete symbol and is consumed here.
    void control()
    {
        if (m_at >= m_data.size()) return;
        const char c = m_data[m_at];
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word();
            return;
        }
        ++m_at;
        switch (c) {
            case '\'': {
                // With fewer than two bytes left nothing is put, and the position moves past the
                // end, which ends the loop in read().
                const bool ok = m_at + 2 <= m_data.size();
                const int byte = ok ? m_data.mid(m_at, 2).toInt(nullptr, 16) : 0;
                m_at += 2;
                if (ok) put(fromCp1252(static_cast<unsigned char>(byte)));
                break;
            }
            case '*':
                // Concerns the next control word alone: word() takes the flag back and skips the
                // group, unless the word is fldinst.
                m_ignorable = true;
                break;
            case '~':
                put(QChar(0x00A0));
                break;
            case '_':
                put(u'-');
                break;
            case '\r':
            case '\n':
                put(u'\n');
                break;
            case '\\':
            case '{':
            case '}':
                put(QLatin1Char(c));
                break;
            default:
                break;  // an optional hyphen, a formula character or an unknown symbol
        }
    }

    // Reads letters, then an optional signed number, then at most one space. "\b0 x" gives the
    // name b, the parameter 0 and leaves "x" as text.
    void word()
    {
        const qsizetype start = m_at;
        while (m_at < m_data.size() && std::isalpha(static_cast<unsigned char>(m_data[m_at])))
            ++m_at;
        const QString name = QString::fromLatin1(m_data.mid(start, m_at - start));
        std::optional<int> parameter;
        const qsizetype digits = m_at;
        if (m_at < m_data.size() && m_data[m_at] == '-') ++m_at;
        while (m_at < m_data.size() && std::isdigit(static_cast<unsigned char>(m_data[m_at])))
            ++m_at;
        if (m_at > digits) parameter = m_data.mid(digits, m_at - digits).toInt();
        // One space is the delimiter and belongs to the control word; a second one is document
        // text.
        if (m_at < m_data.size() && m_data[m_at] == ' ') ++m_at;
        if (m_groups.empty()) return;
        Group& group = m_groups.back();
        const bool ignorable = std::exchange(m_ignorable, false);
        // Must come before the ignorable test, because fldinst is normally written after \* and
        // its group would be skipped, losing the link.
        if (name == u"fldinst") {
            group.destination = Destination::instruction;
            return;
        }
        if (ignorable || skippedDestination(name)) {
            // Groups nested inside inherit this destination, so a whole font table or picture
            // disappears.
            group.destination = Destination::skipped;
            return;
        }
        // A style word without a number switches on; only the parameter 0 switches off.
        const bool on = parameter.value_or(1) != 0;
        if (name == u"b") {
            group.bold = on;
        } else if (name == u"i") {
            group.italic = on;
        } else if (name == u"plain") {
            group.bold = group.italic = false;
        } else if (name == u"par" || name == u"line" || name == u"row" || name == u"sect" ||
                   name == u"page") {
            put(u'\n');
        } else if (name == u"tab" || name == u"cell") {
            put(u'\t');
        } else if (name == u"uc") {
            group.uc = std::max(0, parameter.value_or(1));
        } else if (name == u"u" && parameter) {
            // RTF writes the code as a signed 16-bit number: -10179 becomes 55357, the surrogate
            // 0xD83D. A character beyond 16 bits arrives as two such escapes.
            put(QChar(static_cast<char16_t>(*parameter < 0 ? *parameter + 65536 : *parameter)));
            m_skip = group.uc;
        } else if (const auto symbol = symbolOf(name)) {
            put(*symbol);
        }
    }

    // Control words not in this table give none, and word() then ignores them.
    static std::optional<QChar> symbolOf(QStringView name)
    {
        static const std::pair<const char16_t*, char16_t> symbols[] = {
            {u"emdash", 0x2014}, {u"endash", 0x2013},    {u"lquote", 0x2018},
            {u"rquote", 0x2019}, {u"ldblquote", 0x201C}, {u"rdblquote", 0x201D},
            {u"bullet", 0x2022}, {u"emspace", 0x2003},   {u"enspace", 0x2002}};
        for (const auto& [word, symbol] : symbols)
            if (name == QStringView(word)) return QChar(symbol);
        return std::nullopt;
    }

    // One character of the document; the stand-ins that follow a \u character are dropped.
    void put(QChar c)
    {
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        if (m_groups.empty()) return;
        Group& group = m_groups.back();
        if (group.destination == Destination::instruction)
            group.instruction += c;
        else if (group.destination == Destination::text)
            m_runs.append(QString(c), group.bold, group.italic, group.link);
    }

    const QByteArray& m_data;
    qsizetype m_at = 0;
    std::vector<Group> m_groups;
    bool m_ignorable = false;
    int m_skip = 0;
    Runs m_runs;
};

}  // namespace

std::optional<std::vector<ClipFormats::Run>> RichText::fromRtf(const QByteArray& rtf)
{
    return RtfReader(rtf).read();
}

// Input of white space alone counts as empty.
std::optional<std::vector<ClipFormats::Run>> RichText::fromHtml(const QString& html)
{
    if (html.trimmed().isEmpty()) return std::nullopt;
    QTextDocument document;
    document.setHtml(html);
    Runs runs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // The break goes before each block except the first, so the text does not end with an
        // extra one. It carries no style, so two bold paragraphs give three runs.
        if (block != document.begin()) runs.append(QStringLiteral("\n"), false, false, {});
        // Numbered lists get the same bullet, since only membership of a list is tested.
        if (block.textList()) runs.append(QStringLiteral("\u2022 "), false, false, {});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat format = fragment.charFormat();
            std::optional<QString> link;
            if (format.isAnchor() && !format.anchorHref().isEmpty()) link = format.anchorHref();
            QString text = fragment.text();
            // QTextDocument stores a <br> as a line separator and an image as an object
            // replacement character. A fragment holding just an image becomes empty, and append()
            // drops it.
            text.replace(QChar::LineSeparator, u'\n');
            text.replace(QChar::ObjectReplacementCharacter, QString());
            runs.append(text, format.fontWeight() >= QFont::DemiBold, format.fontItalic(), link);
        }
    }
    return runs.take();
}

namespace {

void appendRtfText(QByteArray& out, QStringView text)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\n') {
            out += "\\par\n";
        } else if (unit == u'\t') {
            // The space ends the control word; without it a following letter would be read as part
            // of the name.
            out += "\\tab ";
        } else if (unit == u'\r') {
            // Dropping the carriage return makes "\r\n" a single paragraph end.
            continue;
        } else if (unit < 0x80) {
            out += char(unit);
        } else {
            // Signed 16-bit, one escape per UTF-16 unit, with "?" for readers without Unicode.
            out +=
                "\\u" + QByteArray::number(unit > 0x7FFF ? int(unit) - 0x10000 : int(unit)) + '?';
        }
    }
}

}  // namespace

QByteArray RichText::toRtf(const std::vector<ClipFormats::Run>& runs)
{
    QByteArray out(
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}}\\f0 ");
    for (const Run& run : runs) {
        QByteArray styled;
        if (run.bold) styled += "\\b ";
        if (run.italic) styled += "\\i ";
        QByteArray text;
        appendRtfText(text, run.text);
        // The braces confine the style to this run; without them bold would carry on into the
        // next.
        QByteArray body = styled.isEmpty() ? text : '{' + styled + text + '}';
        if (run.link) {
            QByteArray target;
            // A plain quote would end the quoted target early, so it is percent-encoded before the
            // RTF escaping.
            appendRtfText(target, QString(*run.link).replace(u'"', QStringLiteral("%22")));
            body = "{\\field{\\*\\fldinst{HYPERLINK \"" + target + "\"}}{\\fldrslt{" + body + "}}}";
        }
        out += body;
    }
    out += '}';
    return out;
}

// An empty list gives false, and a link counts even when the text is neither bold nor italic.
bool RichText::styled(const std::vector<ClipFormats::Run>& runs)
{
    return std::ranges::any_of(
        runs, [](const Run& run) { return run.bold || run.italic || run.link.has_value(); });
}

bool RichText::linked(const std::vector<ClipFormats::Run>& runs)
{
    return std::ranges::any_of(runs, [](const Run& run) { return run.link.has_value(); });
}

QString RichText::plain(const std::vector<ClipFormats::Run>& runs)
{
    QString text;
    for (const Run& run : runs) text += run.text;
    return text;
}

}  // namespace quorlen

/*
 * Works out where a new post goes and what its first text is, from the arguments alone and without
 * touching files. The paths of existing posts show which sections prefer bundles, and a title
 * becomes a slug and then a path. draft() writes a whole post and takes from kept() what an
 * archetype adds, while adjusted() puts the title and the draft mark into text that already
 * exists. Both write the title with the same quoting and separator. The functions share no state,
 * so the caller hands each result on to the next.
 */
#include "Sites/HugoNewPost.h"

#include "Markdown/MarkdownDocument.h"
#include "Mutations/FrontMatterEditor.h"
#include "Sites/SiteText.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <array>
#include <map>

namespace quorlen {

namespace {

// Lower-casing first makes "Index.md" count as a bundle file too.
bool isBundleName(QStringView name)
{
    return SiteText::stem(Unicode::lowercased(name)) == u"index";
}

// Gives "a", "a and b" or "a, b, and c", and an empty string for an empty list.
QString listed(const QStringList& names)
{
    if (names.size() <= 1) return names.join(QString());
    if (names.size() == 2) return names[0] + QStringLiteral(" and ") + names[1];
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(", and ") +
           names.last();
}

QString delimiter(FrontMatter::Format format)
{
    return format == FrontMatter::Format::toml ? QStringLiteral("+++") : QStringLiteral("---");
}

QString separator(FrontMatter::Format format)
{
    return format == FrontMatter::Format::toml ? QStringLiteral(" = ") : QStringLiteral(": ");
}

// The date in the internet date-time form, "Z" for a zero offset.
QString internetDate(const QDateTime& date, const QTimeZone& timeZone)
{
    const QDateTime local = date.toTimeZone(timeZone);
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    const int offset = local.offsetFromUtc();
    if (offset == 0) return text + u'Z';
    // The sign is written separately, so the offset is split as an absolute value: -12600 seconds
    // are 210 minutes, written "-03:30".
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QChar(u'0'))
               .arg(minutes % 60, 2, 10, QChar(u'0'));
}

// Lines holding "{{" go, because nothing here evaluates a template. Blank ends are trimmed
// afterwards, since the removal may have left blank lines at the edges.
QStringList cleanedBody(const QStringList& lines)
{
    QStringList body;
    for (const QString& line : lines)
        if (!line.contains(u"{{")) body << line;
    while (!body.isEmpty() && trimmingWhitespace(body.first()).isEmpty()) body.removeFirst();
    while (!body.isEmpty() && trimmingWhitespace(body.last()).isEmpty()) body.removeLast();
    return body;
}

// Returns the trimmed text before the first ":" or "=", passing over empty pieces, so "title = x"
// gives "title". The loop runs one step past the end, which lets a line without a separator come
// back whole.
QString entryKey(QStringView line)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != u':' && line[i] != u'=') continue;
        if (i > start) return trimmingWhitespace(line.mid(start, i - start));
        start = i + 1;
    }
    return QString();
}

}  // namespace

// Drops the file name, and for a bundle its folder too, so "posts/trip/index.md" and
// "posts/trip.md" both give "posts". A top-level index file has no folder to drop and gives "".
QString HugoNewPost::sectionPath(QStringView post)
{
    QStringList pieces = SiteText::components(post);
    if (pieces.isEmpty()) return QString();
    const QString name = pieces.takeLast();
    if (isBundleName(name) && !pieces.isEmpty()) pieces.removeLast();
    return pieces.join(u'/');
}

std::vector<HugoNewPost::Section> HugoNewPost::sections(const QStringList& posts)
{
    // The map sorts by name, so this list keeps the order in which sections first appear.
    QStringList order;
    std::map<QString, std::pair<int, int>> counts;  // all posts, bundle posts
    for (const QString& post : posts) {
        const QString section = sectionPath(post);
        if (!counts.count(section)) order << section;
        // Binds references into the map, so the increments below change the stored counts.
        auto& [all, bundles] = counts[section];
        ++all;
        const QStringList pieces = SiteText::components(post);
        if (!pieces.isEmpty() && isBundleName(pieces.last())) ++bundles;
    }
    std::vector<Section> result;
    for (const QString& section : order) {
        const auto [all, bundles] = counts[section];
        // Two bundles among four posts give 4 > 4, which is false, so a tie counts as single
        // files.
        result.push_back({section, bundles * 2 > all});
    }
    return result;
}

QString HugoNewPost::summary(const std::vector<Section>& sections, Layout layout)
{
    if (layout == Layout::folders) return QStringLiteral("Folders everywhere");
    if (layout == Layout::singleFiles) return QStringLiteral("Single files everywhere");
    const auto bundled =
        std::count_if(sections.begin(), sections.end(), [](const Section& s) { return s.bundles; });
    // The majority of sections sets the wording, and a tie or an empty list falls to single files.
    // If "posts" and "notes" use folders and "news" does not, 4 > 3 holds and the result is
    // "Folders, except news/ (single files)".
    const bool folders = bundled * 2 > static_cast<qsizetype>(sections.size());
    const QString base = folders ? QStringLiteral("Folders") : QStringLiteral("Single files");
    QStringList exceptions;
    for (const Section& section : sections)
        if (section.bundles != folders)
            exceptions << (section.path.isEmpty() ? QStringLiteral("the top level")
                                                  : section.path + u'/');
    if (exceptions.isEmpty()) return base + QStringLiteral(" everywhere");
    return base + QStringLiteral(", except ") + listed(exceptions) + QStringLiteral(" (") +
           (folders ? QStringLiteral("single files") : QStringLiteral("folders")) + u')';
}

QString HugoNewPost::slug(QStringView title)
{
    // Case, diacritics and width folded: "Ｈｉ Straße" and "hi strasse" make one slug.
    const QString text = Unicode::folded(title, {.width = true});
    QString result;
    // A break is only noted, and its "-" is written once another letter or digit follows. Runs
    // therefore collapse and neither end gets a "-": " Hello,  World!" gives "hello-world".
    bool pending = false;
    for (const Unicode::Grapheme& g : Unicode::graphemes(text)) {
        const QStringView character = QStringView(text).mid(g.start, g.length);
        const char32_t first = Unicode::scalarAt(character, 0).value;
        // Apostrophes vanish without breaking the word, so "Don't" gives "dont".
        if (first == U'\'' || first == U'\u2019') continue;
        // The first scalar decides for the whole grapheme, so combining marks stay with their
        // letter.
        if (Unicode::isAlphabetic(first) || Unicode::hasNumericType(first)) {
            if (pending && !result.isEmpty()) result += u'-';
            pending = false;
            result += character;
        } else {
            pending = true;
        }
    }
    // Empty when the title holds no letter or digit.
    return result;
}

QString HugoNewPost::path(QStringView section, QStringView slug, bool bundle)
{
    const QString file =
        slug.toString() + (bundle ? QStringLiteral("/index.md") : QStringLiteral(".md"));
    return section.isEmpty() ? file : section.toString() + u'/' + file;
}

// Only the section's first folder counts. "posts/travel" gives "archetypes/posts/index.md",
// "archetypes/posts.md" and then the default, so the list runs from the most specific to the most
// general.
QStringList HugoNewPost::archetypeCandidates(QStringView section)
{
    QStringList result;
    const QStringList pieces = SiteText::components(section);
    if (!pieces.isEmpty())
        result << QStringLiteral("archetypes/") + pieces.first() + QStringLiteral("/index.md")
               << QStringLiteral("archetypes/") + pieces.first() + QStringLiteral(".md");
    result << QStringLiteral("archetypes/default.md");
    return result;
}

FrontMatter::Format HugoNewPost::format(const std::optional<QString>& archetype,
                                        const std::optional<QString>& post)
{
    // The archetype outranks the post. A text that opens with neither delimiter is passed over
    // rather than taken as YAML, so the post can still decide.
    for (const std::optional<QString>& text : {archetype, post}) {
        if (!text) continue;
        const QStringList lines = LineSplit::strings(*text, SiteText::kFilledLines);
        if (lines.isEmpty()) continue;
        const QString first = trimmingWhitespace(lines.first());
        if (first == u"+++") return FrontMatter::Format::toml;
        if (first == u"---") return FrontMatter::Format::yaml;
    }
    return FrontMatter::Format::yaml;
}

HugoNewPost::Kept HugoNewPost::kept(QStringView archetype)
{
    const QStringList lines = TextLines(archetype).contents();
    const MarkdownDocument document = MarkdownDocument::fromLines(lines);
    const std::optional<LineRange> block = document.frontMatterRange();
    if (!block) return {{}, cleanedBody(lines)};
    std::vector<QStringList> entries;
    for (qsizetype i = block->lower + 1; i < block->upper - 1; ++i) {
        const QString& line = lines[i];
        const bool starts =
            !line.isEmpty() && !Unicode::isWhiteSpace(Unicode::scalarAt(line, 0).value);
        // An unindented line opens an entry, while indented lines, blank lines and "-" items join
        // the entry above. A value spread over several lines is thus kept or dropped as a whole.
        if (starts && (!line.startsWith(u'-') || entries.empty()))
            entries.push_back({line});
        else if (!entries.empty())
            entries.back() << line;
    }
    Kept result;
    for (const QStringList& entry : entries) {
        const QString key = entryKey(entry.first());
        // draft() writes these three keys itself, so keeping them would put each in the block
        // twice.
        if (key == u"title" || key == u"date" || key == u"draft") continue;
        if (std::any_of(entry.begin(), entry.end(),
                        [](const QString& line) { return line.contains(u"{{"); }))
            continue;
        result.fields << entry;
    }
    result.body = cleanedBody(lines.mid(block->upper));
    return result;
}

QString HugoNewPost::draft(QStringView title, const QDateTime& date, const QTimeZone& timeZone,
                           FrontMatter::Format format, const std::optional<QString>& archetype)
{
    const QString between = separator(format);
    // These keys stand before the archetype's fields because in TOML a key that follows a table
    // header belongs to that table.
    QStringList lines{delimiter(format),
                      QStringLiteral("title") + between + QuotedText::quoted(title),
                      QStringLiteral("date") + between + internetDate(date, timeZone),
                      QStringLiteral("draft") + between + QStringLiteral("true")};
    // Stays empty without an archetype, and then the block closes right after the draft line and
    // no body follows.
    Kept from;
    if (archetype) from = kept(*archetype);
    lines << from.fields << delimiter(format);
    if (!from.body.isEmpty()) lines << QString() << from.body;
    return lines.join(u'\n') + u'\n';
}

QString HugoNewPost::adjusted(QStringView text, QStringView title)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const std::optional<FrontMatter> frontMatter = FrontMatter::make(document);
    if (!frontMatter) return text.toString();
    const QString titleLine =
        QStringLiteral("title") + separator(frontMatter->format) + QuotedText::quoted(title);
    // An existing title is replaced where it stands; otherwise the new line goes directly below
    // the opening delimiter, with the text's own newline.
    if (const FrontMatter::Field* field = frontMatter->field(u"title"))
        lines[field->line] = titleLine;
    else
        lines.lines.insert(lines.lines.begin() + frontMatter->range.lower + 1,
                           TextLines::Line(titleLine, lines.newline()));
    const QString rebuilt = lines.text();
    // A draft field that is already there keeps its value, even when that is false.
    if (frontMatter->field(u"draft")) return rebuilt;
    const std::expected<QString, Refusal> drafted =
        FrontMatterEditor::set(u"draft", u"true", rebuilt);
    // If the editor refuses, the text still comes back with its new title.
    return drafted ? *drafted : rebuilt;
}

// Settings are stored as these strings, so changing one would make fromRaw() miss values saved
// earlier.
QString toRaw(HugoNewPost::Layout layout)
{
    switch (layout) {
        case HugoNewPost::Layout::matchSection:
            return QStringLiteral("matchSection");
        case HugoNewPost::Layout::folders:
            return QStringLiteral("folders");
        case HugoNewPost::Layout::singleFiles:
            return QStringLiteral("singleFiles");
    }
    return QString();
}

template <>
std::optional<HugoNewPost::Layout> fromRaw<HugoNewPost::Layout>(QStringView raw)
{
    // Compares through toRaw(), so the names are spelled in one place, but a case left out of
    // allCases() would not be found.
    for (const HugoNewPost::Layout layout : allCases<HugoNewPost::Layout>())
        if (toRaw(layout) == raw) return layout;
    return std::nullopt;
}

template <>
std::span<const HugoNewPost::Layout> allCases<HugoNewPost::Layout>()
{
    static constexpr std::array cases{HugoNewPost::Layout::matchSection,
                                      HugoNewPost::Layout::folders,
                                      HugoNewPost::Layout::singleFiles};
    return cases;
}

}  // namespace quorlen

/*
 * Derives what a Hugo content file is and where it ends up from its path, and pulls an intro,
 * headings and a word count out of its text. Path questions rest on isPost and isBundle: a bundle
 * is an "index" file that takes its name from its folder, and section, pagePath and fallbackTitle
 * each step up one folder for it. intro and outline both walk the lines of a parsed
 * MarkdownDocument while tracking open HTML comments. No state is kept between calls.
 */
#include "Sites/HugoContent.h"

#include "Markdown/MarkdownDocument.h"
#include "Sites/SiteText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

namespace {

// The last non-empty "/"-component, found from the end without splitting the whole path
// (this runs for every content file on every snapshot build).
QString lastComponent(QStringView path)
{
    while (!path.isEmpty() && path.back() == u'/') path.chop(1);
    // With no "/" left, lastIndexOf gives -1 and the slice starts at 0, so the whole path is
    // returned.
    return path.sliced(path.lastIndexOf(u'/') + 1).toString();
}

bool hasExtension(QStringView component)
{
    return !SiteText::extension(component).isEmpty();
}

bool hasLetterOrDigit(QStringView text)
{
    for (const Unicode::Scalar& s : Unicode::scalars(text))
        if (Unicode::isAlphabetic(s.value) || Unicode::hasNumericType(s.value)) return true;
    return false;
}

// Counts runs between white space that hold at least one letter or digit, so "a - b2" has two
// words. `start` is the offset of the current run, or -1 between runs.
qsizetype countWords(QStringView text)
{
    qsizetype words = 0;
    qsizetype start = -1;
    const std::vector<Unicode::Scalar> scalars = Unicode::scalars(text);
    for (const Unicode::Scalar& s : scalars) {
        if (Unicode::isWhiteSpace(s.value)) {
            if (start >= 0 && hasLetterOrDigit(text.mid(start, s.offset - start))) ++words;
            start = -1;
        } else if (start < 0) {
            start = s.offset;
        }
    }
    // The last word has no white space after it to end it, so it is checked here.
    if (start >= 0 && hasLetterOrDigit(text.mid(start))) ++words;
    return words;
}

// The first character of the text upper-cased (its full upper-case form).
QString capitalized(QStringView text)
{
    if (text.isEmpty()) return QString();
    const std::vector<Unicode::Grapheme> characters = Unicode::graphemes(text);
    // Taking a whole grapheme keeps a letter together with its combining marks, and the upper-case
    // form may be longer than the original.
    const qsizetype first = characters.front().length;
    return Unicode::uppercased(text.first(first)) + text.mid(first).toString();
}

MarkdownDocument documentOf(QStringView text)
{
    return MarkdownDocument::fromLines(TextLines(text).contents());
}

}  // namespace

qsizetype HugoContent::Outline::sections() const
{
    return std::count_if(headings.begin(), headings.end(),
                         [](const Heading& h) { return h.level == 2; });
}

std::optional<qsizetype> HugoContent::Outline::line(QStringView text) const
{
    // When several headings share the text, the first one's line is returned.
    for (const Heading& heading : headings)
        if (heading.text == text) return heading.line;
    return std::nullopt;
}

// The name is lowercased first, so "A.MD" counts. "_index" files are left out, while "index.md" is
// a post, which isBundle depends on.
bool HugoContent::isPost(QStringView path)
{
    const QString name = Unicode::lowercased(lastComponent(path));
    const QString extension = SiteText::extension(name);
    if (extension != u"md" && extension != u"markdown") return false;
    return SiteText::stem(name) != u"_index";
}

bool HugoContent::isBundle(QStringView path)
{
    return isPost(path) && SiteText::stem(Unicode::lowercased(lastComponent(path))) == u"index";
}

// This is the nearest folder, not the topmost: "posts/2024/a.md" gives "2024". A bundle's own
// folder is skipped, so "posts/trip/index.md" gives "posts", and "trip/index.md" has no section.
std::optional<QString> HugoContent::section(QStringView path)
{
    QStringList folders = SiteText::components(path);
    if (!folders.isEmpty()) folders.removeLast();
    if (isBundle(path) && !folders.isEmpty()) folders.removeLast();
    if (folders.isEmpty()) return std::nullopt;
    return folders.last();
}

// A non-blank `url` decides alone and is not lowercased or hyphenated. Otherwise the path is built
// from the folders, with `slug` replacing only the last part: "Posts/My Trip.md" gives
// "posts/my-trip/", and with slug "rome" it gives "posts/rome/".
QString HugoContent::pagePath(QStringView path, const std::optional<QString>& slug,
                              const std::optional<QString>& url)
{
    if (url) {
        const QString trimmed = trimmingWhitespace(*url);
        if (!trimmed.isEmpty()) {
            QStringView rest = trimmed;
            while (rest.startsWith(u'/')) rest = rest.mid(1);
            // An address that is empty, already closed or names a file is kept; any other gets its
            // closing "/", so "/about" becomes "about/".
            if (rest.isEmpty() || rest.endsWith(u'/') || hasExtension(lastComponent(rest)))
                return rest.toString();
            return rest.toString() + u'/';
        }
    }
    QStringList components = SiteText::components(path);
    if (components.isEmpty()) return QString();
    const QString last = components.takeLast();
    QString stem = SiteText::stem(last);
    // A bundle's page is named by its folder, which is taken off the list here so that it is not
    // added twice. A top-level "index.md" leaves no name and, without a slug, ends as the empty
    // path.
    if (isBundle(path)) stem = components.isEmpty() ? QString() : components.takeLast();
    if (slug) {
        const QString trimmed = trimmingWhitespace(*slug);
        if (!trimmed.isEmpty()) stem = trimmed;
    }
    if (!stem.isEmpty()) components << stem;
    if (components.isEmpty()) return QString();
    for (QString& component : components)
        component = Unicode::lowercased(component).replace(u' ', u'-');
    return components.join(u'/') + u'/';
}

QString HugoContent::publishedFile(QStringView pagePath)
{
    // A last part with an extension is itself the file, such as "feed.xml". The empty path of the
    // root page falls through to plain "index.html", without a leading "/".
    if (!pagePath.endsWith(u'/') && hasExtension(lastComponent(pagePath)))
        return pagePath.toString();
    // A folder page written without its closing "/" still gets its own index file.
    if (!pagePath.isEmpty() && !pagePath.endsWith(u'/'))
        return pagePath.toString() + QStringLiteral("/index.html");
    return pagePath.toString() + QStringLiteral("index.html");
}

QString HugoContent::fallbackTitle(QStringView path)
{
    const QStringList components = SiteText::components(path);
    QString name;
    // A bundle would otherwise be titled "Index", so its folder is used: "posts/my-trip/index.md"
    // gives "My trip".
    if (components.isEmpty())
        name = path.toString();
    else if (isBundle(path) && components.size() >= 2)
        name = components[components.size() - 2];
    else
        name = components.last();
    name = SiteText::stem(name);
    name.replace(u'-', u' ').replace(u'_', u' ');
    return capitalized(name);
}

std::optional<QString> HugoContent::intro(QStringView text)
{
    const MarkdownDocument document = documentOf(text);
    // The search begins just past the front matter, so its fields are not mistaken for the first
    // paragraph.
    const qsizetype start = document.frontMatterRange() ? document.frontMatterRange()->upper : 0;
    bool fence = false;
    bool comment = false;
    QStringList paragraph;
    for (qsizetype i = start; i < document.count(); ++i) {
        const QString t = trimmingWhitespace(document[i].text);
        if (t.startsWith(u"```") || t.startsWith(u"~~~")) {
            fence = !fence;
            continue;
        }
        if (fence) continue;
        if (comment) {
            if (t.contains(u"-->")) comment = false;
            continue;
        }
        // Only a comment left open on its line needs the flag; one closed on the same line is
        // caught by the "<" test below.
        if (t.startsWith(u"<!--") && !t.contains(u"-->")) {
            if (!paragraph.isEmpty()) break;
            comment = true;
            continue;
        }
        // Headings, images, shortcodes, HTML, tables and rules are passed over until a paragraph
        // has begun, and after that any of them, or a blank line, ends it.
        if (t.isEmpty() || t.startsWith(u'#') || t.startsWith(u"![") || t.startsWith(u"{{") ||
            t.startsWith(u'<') || t.startsWith(u'|') || t.startsWith(u"---")) {
            if (!paragraph.isEmpty()) break;
            continue;
        }
        paragraph << t;
    }
    if (paragraph.isEmpty()) return std::nullopt;
    return paragraph.join(u' ');
}

// Goes through the body lines once, collecting headings and counting the words outside HTML
// comments. `comment` says whether the previous lines left a comment open; heading lines add no
// words.
HugoContent::Outline HugoContent::outline(QStringView text)
{
    const MarkdownDocument document = documentOf(text);
    Outline outline;
    bool comment = false;
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        QStringView rest = line.text;
        if (comment) {
            const qsizetype close = rest.indexOf(u"-->");
            if (close < 0) continue;
            // Only the text after the closing mark counts on the line where a comment ends.
            rest = rest.mid(close + 3);
        }
        if (line.heading) {
            outline.headings.push_back({line.heading->text, line.heading->level, line.index});
            comment = false;
            continue;
        }
        QString kept;
        comment = false;
        // Cuts out every comment on the line: "a <!-- x --> b" keeps "a" and "b", two words. An
        // opener without an end drops the rest of the line and sets the flag for the next.
        while (true) {
            const qsizetype open = rest.indexOf(u"<!--");
            if (open < 0) {
                kept += rest;
                break;
            }
            kept += rest.first(open);
            // The search starts after the four characters of "<!--", so the opener's own dashes
            // cannot serve as the end.
            const qsizetype close = rest.indexOf(u"-->", open + 4);
            if (close < 0) {
                comment = true;
                break;
            }
            rest = rest.mid(close + 3);
        }
        const QString trimmed = trimmingWhitespace(kept);
        // A line that starts with a shortcode or template call is not prose and adds no words.
        if (trimmed.startsWith(u"{{")) continue;
        outline.words += countWords(trimmed);
    }
    return outline;
}

}  // namespace quorlen

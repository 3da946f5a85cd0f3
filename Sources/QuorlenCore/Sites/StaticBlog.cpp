/*
 * Works out how Jekyll and Hexo treat a post: whether a path is a post or a draft, its slug and
 * categories, the page address and built file, and the names and text used when drafting and
 * publishing. Config reduces a settings file to top-level keys, which supply values such as the
 * permalink and the site address. For Jekyll the day in the file name drives place, slug and the
 * published and draft names; for Hexo the new-post name pattern does that work, filled by
 * publishedName and read backwards by hexoTitle. A path from pagePath can go on to builtFile. The
 * last part covers the preview server's command and its printed address.
 */
#include "Sites/StaticBlog.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/PostFacts.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/SiteText.h"
#include "Text/Comment.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QDate>
#include <QRegularExpression>

#include <array>

namespace quorlen {

namespace {

// Without a "/" lastIndexOf gives -1, so the cut starts at 0 and the whole path comes back.
QString fileName(QStringView path)
{
    return path.mid(path.lastIndexOf(u'/') + 1).toString();
}

// Drops leading zeros for the ":i_month" and ":i_day" placeholders: "05" gives "5". Text that is
// no number, such as the empty month of a post without a day, gives "0".
QString plainNumber(QStringView text)
{
    bool ok = false;
    const int n = text.toInt(&ok, 10);
    return ok ? QString::number(n) : QStringLiteral("0");
}

// Year, month and day texts of a "yyyy-mm-dd" day; three empty texts otherwise.
std::array<QString, 3> dayParts(const std::optional<QString>& day)
{
    if (day) {
        const QStringList parts = day->split(u'-', Qt::SkipEmptyParts);
        if (parts.size() == 3) return {parts[0], parts[1], parts[2]};
    }
    return {};
}

// Every match replaced by `with` taken literally (no group references); the text between
// matches goes through `between` when one is given.
QString filled(QStringView text, const QRegularExpression& pattern, QStringView with,
               const std::function<QString(QStringView)>& between = {})
{
    // `between` sees the source text but not the inserted `with`, which lets newDraft fill dates
    // around a title without changing the title.
    auto kept = [&](QStringView part) { return between ? between(part) : part.toString(); };
    QString result;
    qsizetype from = 0;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        result += kept(text.mid(from, match.capturedStart() - from));
        result += with;
        from = match.capturedEnd();
    }
    // The rest after the last match; when nothing matched this is the whole text, so `between`
    // still runs on it.
    result += kept(text.mid(from));
    return result;
}

// Jekyll leaves folders with such names out of a site, so place rejects "_posts" and "_drafts"
// folders below one.
bool startsHidden(const QString& part)
{
    return part.startsWith(u'_') || part.startsWith(u'.');
}

// A path without the extension of its last part (a leading dot starts no extension).
QString withoutExtension(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // slash + 1 is where the last part starts. In "a/.env" the dot stands exactly there and the
    // path is kept; "a/b.md" becomes "a/b". A dot in an earlier folder is also ignored.
    return (dot > slash + 1 ? path.left(dot) : path).toString();
}

// What ":title" matches when the post's path below the posts folder is read with Hexo's
// new-post name pattern; none when the path does not fit the pattern or it has no ":title".
// Each placeholder matches as Hexo reads it: the dates as digits, the rest as few characters
// as possible.
}  // namespace

// Reads settings line by line without a YAML or TOML parser. Indented lines, comments, list items
// and table headers are skipped, so nested values are not picked up as top-level keys.
StaticBlog::Config::Config(QStringView text)
{
    for (const QString& line : LineSplit::strings(text, SiteText::kFilledLines)) {
        const QChar first = line[0];
        if (Unicode::isWhiteSpace(first.unicode()) || first == u'#' || first == u'-' ||
            first == u'[')
            continue;
        // The first ":" or "=" ends the key, which covers both YAML and TOML. Later ones belong to
        // the value: "title: Part 2: notes" gives "title" and "Part 2: notes".
        qsizetype at = -1;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line[i] == u':' || line[i] == u'=') {
                at = i;
                break;
            }
        }
        if (at < 0) continue;
        const QString key = SiteText::trimmed(QStringView(line).left(at), u" \t");
        QString value = SiteText::trimmed(
            Comment::stripped(QStringView(line).mid(at + 1), Comment::Syntax::yaml), u" \t");
        // The length test keeps a lone quote character from serving as both its opening and its
        // closing quote.
        if (value.size() >= 2 && (value[0] == u'"' || value[0] == u'\'') &&
            value.back() == value[0])
            value = value.mid(1, value.size() - 2);
        // The first line of a repeated key wins, even when its value is empty.
        if (key.isEmpty() || key.contains(u' ') || values.contains(key)) continue;
        values.emplace(key, value);
    }
}

// "~" and "null" are YAML's ways to write no value. They read as unset, like an empty value or a
// missing key, so callers can apply their fallback.
std::optional<QString> StaticBlog::Config::operator[](const QString& key) const
{
    const auto it = values.find(key);
    if (it == values.end() || it->second.isEmpty() || it->second == u"~" || it->second == u"null")
        return std::nullopt;
    return it->second;
}

// "True" and "TRUE" count as well; a missing key or any other text is false.
bool StaticBlog::Config::flag(const QString& key) const
{
    const auto value = (*this)[key];
    return value && Unicode::lowercased(*value) == u"true";
}

// "/source/" becomes "source". A value such as "/" has nothing left after trimming and gives the
// fallback.
QString StaticBlog::Config::folder(const QString& key, const QString& fallback) const
{
    const auto value = (*this)[key];
    if (!value) return fallback;
    const QString trimmed = SiteText::trimmed(*value, u"/ ");
    return trimmed.isEmpty() ? fallback : trimmed;
}

std::optional<QUrl> StaticBlog::Config::address() const
{
    auto url = (*this)[QStringLiteral("url")];
    if (!url || !url->startsWith(u"http")) return std::nullopt;
    // Jekyll calls the path below the host `baseurl` and Hexo calls it `root`; `root` is read when
    // `baseurl` is unset. Slashes are trimmed so that the joins below add exactly one.
    const QString base =
        SiteText::trimmed((*this)[QStringLiteral("baseurl")]
                              .or_else([this] { return (*this)[QStringLiteral("root")]; })
                              .value_or(QString()),
                          u"/");
    QString text = *url;
    // A url that already ends in the base does not get it twice: with base "blog", a url ending in
    // "/blog" or "/blog/" is kept, and another one gets "/blog" added.
    if (!base.isEmpty() && !text.endsWith(u'/' + base) && !text.endsWith(u'/' + base + u'/'))
        text = SiteText::trimmed(text, u"/") + u'/' + base;
    return SiteText::folderUrl(text);
}

const QStringList& StaticBlog::jekyllConfigs()
{
    static const QStringList names{QStringLiteral("_config.yml"), QStringLiteral("_config.yaml"),
                                   QStringLiteral("_config.toml")};
    return names;
}

const QStringList& StaticBlog::hexoConfigs()
{
    static const QStringList names{QStringLiteral("_config.yml"), QStringLiteral("_config.yaml")};
    return names;
}

bool StaticBlog::isMarkdown(QStringView path)
{
    static const QStringList extensions{QStringLiteral("md"), QStringLiteral("markdown"),
                                        QStringLiteral("mdown"), QStringLiteral("mkd")};
    return extensions.contains(Unicode::lowercased(SiteText::extension(fileName(path))));
}

// A plain text search, not a JSON reading. The closing quote in the pattern keeps names such as
// "hexo-cli" from matching.
bool StaticBlog::isHexoPackage(QStringView packageJson)
{
    return packageJson.contains(u"\"hexo\"");
}

// Hexo's two folders must stand directly below its source folder, while Jekyll's may lie deeper,
// below folders that are not hidden. A Markdown file outside them has no place.
std::optional<StaticBlog::Place> StaticBlog::place(QStringView path, Kind kind,
                                                   QStringView sourceDir)
{
    if (!isMarkdown(path)) return std::nullopt;
    const QStringList parts = SiteText::components(path);
    if (kind == Kind::hexo) {
        const QStringList source = SiteText::components(sourceDir);
        const qsizetype n = source.size();
        // At least one name must follow the posts or drafts folder. With source folder "source" n
        // is 1: "source/_posts/a.md" has 3 parts and goes on, "source/a.md" has 2 and is turned
        // away.
        if (parts.size() <= n + 1 || parts.mid(0, n) != source) return std::nullopt;
        if (parts[n] == u"_posts") return Place::post({});
        if (parts[n] == u"_drafts") return Place::draft();
        return std::nullopt;
    }
    const QStringList folders = parts.mid(0, parts.size() - 1);
    // Drafts are looked for first and need no day in their name, so a path with both folders in it
    // counts as a draft.
    if (const qsizetype drafts = folders.indexOf(QStringLiteral("_drafts")); drafts >= 0) {
        for (qsizetype i = 0; i < drafts; ++i)
            if (startsHidden(parts[i])) return std::nullopt;
        return Place::draft();
    }
    const qsizetype posts = folders.indexOf(QStringLiteral("_posts"));
    // A Jekyll post must carry a day in its file name; without one the file is no post even inside
    // "_posts".
    if (posts < 0 || !namedDay(parts.back())) return std::nullopt;
    for (qsizetype i = 0; i < posts; ++i)
        if (startsHidden(parts[i])) return std::nullopt;
    // Passes on the folders above "_posts", which Jekyll takes as categories:
    // "travel/_posts/2024-05-01-rome.md" gives "travel".
    return Place::post(parts.mid(0, posts));
}

std::optional<QString> StaticBlog::swappedFolder(QStringView path)
{
    // Empty parts are kept here, so a leading "/" survives the join below.
    QStringList parts = path.toString().split(u'/');
    parts.removeLast();
    // Searching from the end swaps the folder nearest the file: "_posts/a/_drafts/b.md" gives
    // "_posts/a/_posts".
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (parts[i] == u"_posts" || parts[i] == u"_drafts") {
            parts[i] = parts[i] == u"_posts" ? QStringLiteral("_drafts") : QStringLiteral("_posts");
            return parts.join(u'/');
        }
    }
    return std::nullopt;
}

std::optional<StaticBlog::Day> StaticBlog::namedDay(QStringView name)
{
    // ".+" asks for at least one character between the day and the extension, so cutting the 11
    // characters of "yyyy-mm-dd-" from a matching name leaves a title.
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})-.+\\.(md|markdown|mdown|mkd)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(name.toString());
    if (!match.hasMatch()) return std::nullopt;
    const Day day{match.capturedView(1).toInt(), match.capturedView(2).toInt(),
                  match.capturedView(3).toInt()};
    // Checks the ranges, not the calendar: month 13 is refused, but 02-31 passes. pagePath
    // therefore tests its date again with QDate.
    if (day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31) return std::nullopt;
    return day;
}

std::optional<QString> StaticBlog::dayInName(QStringView name)
{
    const auto day = namedDay(name);
    if (!day) return std::nullopt;
    // The numbers have lost their leading zeros, so they are padded again: 2024, 5 and 1 give
    // "2024-05-01".
    return QString::number(day->year).rightJustified(4, u'0') + u'-' +
           QString::number(day->month).rightJustified(2, u'0') + u'-' +
           QString::number(day->day).rightJustified(2, u'0');
}

// Turns the name pattern into a regular expression, matches the post's path against it and returns
// what stood in the place of ":title".
std::optional<QString> StaticBlog::hexoTitle(QStringView path, QStringView newPostName)
{
    const qsizetype posts = path.lastIndexOf(u"_posts/");
    // "_posts/" must be a whole folder name. In "my_posts/a.md" a letter stands before it, so the
    // bare file name is read instead. The 7 below is the length of "_posts/".
    const bool inPosts = posts == 0 || (posts > 0 && path[posts - 1] == u'/');
    const QString name = withoutExtension(inPosts ? path.mid(posts + 7) : fileName(path));
    // Both sides lose their extension, so a ".markdown" post still fits a pattern that ends in
    // ".md".
    const QString rule = withoutExtension(newPostName);

    // A placeholder must end in a letter or digit, so in ":year_:title" the key is "year" and the
    // "_" stays as literal text.
    static const QRegularExpression placeholder(QStringLiteral(":([A-Za-z0-9_]*[A-Za-z0-9])"));
    static const std::map<QString, QString> digits{
        {QStringLiteral("year"), QStringLiteral("([0-9]{4})")},
        {QStringLiteral("month"), QStringLiteral("([0-9]{2})")},
        {QStringLiteral("day"), QStringLiteral("([0-9]{2})")},
        {QStringLiteral("i_month"), QStringLiteral("([0-9]{1,2})")},
        {QStringLiteral("i_day"), QStringLiteral("([0-9]{1,2})")},
        {QStringLiteral("hash"), QStringLiteral("([0-9a-f]{12})")},
    };
    QString pattern;
    QStringList names;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(rule); it.hasNext();) {
        const auto match = it.next();
        pattern +=
            QRegularExpression::escape(QStringView(rule).mid(from, match.capturedStart() - from));
        const QString key = match.captured(1);
        const auto known = digits.find(key);
        // Each placeholder adds exactly one capture group, so its index in `names` plus 1 is its
        // group number. A new entry in `digits` must keep to one group.
        pattern += known == digits.end() ? QStringLiteral("(.+?)") : known->second;
        names << key;
        from = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(QStringView(rule).mid(from));
    const qsizetype titleGroup = names.lastIndexOf(QStringLiteral("title"));
    if (titleGroup < 0) return std::nullopt;
    // The whole name has to fit, which also makes the shortest-match groups stretch far enough:
    // with ":year-:title.md", "_posts/2024-rome-trip.md" gives "rome-trip".
    const QRegularExpression reading(QRegularExpression::anchoredPattern(pattern),
                                     QRegularExpression::UseUnicodePropertiesOption);
    const auto match = reading.match(name);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(static_cast<int>(titleGroup + 1));
}

QString StaticBlog::slug(QStringView path, Kind kind, const std::optional<QString>& newPostName)
{
    const QString name = fileName(path);
    const QString stem = SiteText::stem(name);
    // The day and its closing "-" take 11 characters: "2024-05-01-rome" gives "rome".
    if (kind == Kind::jekyll && namedDay(name)) return stem.mid(11);
    if (kind == Kind::hexo && newPostName) {
        // A Hexo name that does not fit the pattern falls through to the plain stem.
        if (auto title = hexoTitle(path, *newPostName)) return *title;
    }
    return stem;
}

namespace {

// A front-matter key as a list, or as its text when it holds no list.
struct ListOrText {
    // The two readers below fill at most one of these; both stay empty when the key is missing.
    std::optional<QStringList> list;
    std::optional<QString> text;
};

QStringList jekyllCategories(const ListOrText& categories, const ListOrText& category)
{
    // Jekyll splits a text of categories at ASCII white space.
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\n\\v\\f\\r]+"));
    QStringList out;
    if (categories.list)
        out << *categories.list;
    else if (categories.text)
        out << categories.text->split(blanks, Qt::SkipEmptyParts);
    // A `category` is one category even when it holds spaces; without one Jekyll adds the
    // `categories` again, which changes nothing.
    if (category.list)
        out << *category.list;
    else if (category.text && !category.text->isEmpty())
        out << *category.text;
    // Lists are taken over as they are and may hold empty entries. Repeats stay in; pagePath drops
    // them when it builds the path.
    out.removeAll(QString());
    return out;
}

ListOrText frontMatterKey(const FrontMatter& frontMatter, QStringView key)
{
    const FrontMatter::Field* field = frontMatter.field(key);
    if (!field) return {};
    if (field->list) return {field->list, std::nullopt};
    return {std::nullopt, field->value};
}

// A list is asked for first, and the single value is used when there is none, matching the order
// in frontMatterKey.
ListOrText postFactsKey(const PostFacts& facts, const QString& key)
{
    if (auto list = facts.list(key)) return {std::move(list), std::nullopt};
    if (facts.fields)
        if (const auto it = facts.fields->find(key); it != facts.fields->end())
            return {std::nullopt, it->second};
    return {};
}

}  // namespace

QStringList StaticBlog::frontMatterCategories(const FrontMatter& frontMatter)
{
    return jekyllCategories(frontMatterKey(frontMatter, u"categories"),
                            frontMatterKey(frontMatter, u"category"));
}

// Shares jekyllCategories with the FrontMatter overload, so both sources follow the same rules.
QStringList StaticBlog::frontMatterCategories(const PostFacts& facts)
{
    return jekyllCategories(postFactsKey(facts, QStringLiteral("categories")),
                            postFactsKey(facts, QStringLiteral("category")));
}

// Chooses a permalink template, fills its placeholders one after another as plain text and tidies
// the slashes. In Jekyll's default style, title "rome", day "2024-05-01" and category "Travel"
// give "travel/2024/05/01/rome.html".
QString StaticBlog::pagePath(Kind kind, const std::optional<QString>& permalink, QStringView title,
                             const std::optional<QString>& day, const QStringList& categories)
{
    static const std::map<QString, QString> styles{
        {QStringLiteral("date"),
         QStringLiteral("/:categories/:year/:month/:day/:title:output_ext")},
        {QStringLiteral("pretty"), QStringLiteral("/:categories/:year/:month/:day/:title/")},
        {QStringLiteral("ordinal"), QStringLiteral("/:categories/:year/:y_day/:title:output_ext")},
        {QStringLiteral("weekdate"),
         QStringLiteral("/:categories/:year/W:week/:short_day/:title:output_ext")},
        {QStringLiteral("none"), QStringLiteral("/:categories/:title:output_ext")},
    };
    QString path;
    if (kind == Kind::hexo) {
        path = permalink.value_or(QStringLiteral(":year/:month/:day/:title/"));
    } else {
        const QString setting = permalink.value_or(QStringLiteral("date"));
        const auto style = styles.find(setting);
        // A setting that is not the name of a style is itself the template.
        path = style == styles.end() ? setting : style->second;
    }
    // Without a day all three texts are empty and `date` is invalid, so the placeholders computed
    // from it become empty as well.
    const auto [year, month, dayOfMonth] = dayParts(day);
    // The day of the year, the ISO week and the weekday, as the generator writes them.
    const QDate date(year.toInt(), month.toInt(), dayOfMonth.toInt());
    static const std::array<const char*, 7> weekdays{"Mon", "Tue", "Wed", "Thu",
                                                     "Fri", "Sat", "Sun"};
    path.replace(
        QStringLiteral(":y_day"),
        date.isValid() ? QString::number(date.dayOfYear()).rightJustified(3, u'0') : QString());
    path.replace(
        QStringLiteral(":week"),
        date.isValid() ? QString::number(date.weekNumber()).rightJustified(2, u'0') : QString());
    // dayOfWeek() counts from 1 for Monday to 7 for Sunday, hence the - 1. The validity test must
    // come first, because an invalid date gives 0 and would index before the array.
    path.replace(QStringLiteral(":short_day"),
                 date.isValid() ? QString::fromLatin1(weekdays[date.dayOfWeek() - 1]) : QString());
    // Jekyll lower-cases each category and drops repeats, but keeps spaces: a folder
    // "Release Notes" is built into "release notes/".
    QStringList cats;
    for (const QString& category : categories)
        if (const QString lowered = Unicode::lowercased(category); !cats.contains(lowered))
            cats << lowered;
    path.replace(QStringLiteral(":categories"), cats.join(u'/'));
    path.replace(QStringLiteral(":output_ext"), QStringLiteral(".html"));
    // Jekyll's two-digit year; replaced before ":year", which it contains.
    if (kind == Kind::jekyll) path.replace(QStringLiteral(":short_year"), year.right(2));
    path.replace(QStringLiteral(":year"), year);
    path.replace(QStringLiteral(":i_month"), plainNumber(month));
    path.replace(QStringLiteral(":month"), month);
    path.replace(QStringLiteral(":i_day"), plainNumber(dayOfMonth));
    path.replace(QStringLiteral(":day"), dayOfMonth);
    // The title goes in after the date parts, so a title that contains ":year" keeps that text.
    path.replace(QStringLiteral(":title"), title.toString());
    path.replace(QStringLiteral(":slug"), title.toString());
    // A title read by hexoTitle may hold folders: for "travel/rome", ":title" gets all of it and
    // ":name" gets "rome".
    path.replace(QStringLiteral(":name"), fileName(title));
    path.replace(QStringLiteral(":post_title"), title.toString());
    // Empty placeholders leave doubled slashes, which disappear here: without categories
    // "//rome.html" becomes "rome.html". The leading "/" goes too.
    QString joined = SiteText::components(path).join(u'/');
    // The split also lost a closing "/", which is put back because builtFile uses it to tell a
    // folder page.
    if (path.endsWith(u'/') && !joined.isEmpty()) joined += u'/';
    return joined;
}

// Maps a page path to the file a server would deliver for it. The closing "/" is tested before the
// name, since the last part is then empty and would otherwise get a second "/".
QString StaticBlog::builtFile(QStringView pagePath)
{
    if (pagePath.isEmpty()) return QStringLiteral("index.html");
    if (pagePath.endsWith(u'/')) return pagePath.toString() + QStringLiteral("index.html");
    // A dot in the last part is read as an extension: "2024/rome.html" is the file itself, while
    // "2024/rome" becomes "2024/rome/index.html".
    if (fileName(pagePath).contains(u'.')) return pagePath.toString();
    return pagePath.toString() + QStringLiteral("/index.html");
}

// Keeps runs of letters and digits and joins them with single hyphens: "Release Notes, 2!" gives
// "release-notes-2". A title without letters or digits gives an empty text, which the caller has
// to handle.
QString StaticBlog::fileStem(QStringView title)
{
    // Lower case only, not case folding: "ß" stays as it is.
    const QString plain = Unicode::folded(title, {.letterCase = Unicode::Folding::Case::lowered});
    QStringList pieces;
    QString piece;
    // Goes by whole code points, because a letter outside the basic plane takes two QChars and
    // neither half would pass as a letter.
    for (const Unicode::Scalar& s : Unicode::scalars(plain)) {
        if (Unicode::isAlphabetic(s.value) || Unicode::hasNumericType(s.value)) {
            piece += QString::fromUcs4(&s.value, 1);
        } else if (!piece.isEmpty()) {
            pieces << piece;
            piece.clear();
        }
    }
    if (!piece.isEmpty()) pieces << piece;
    return Unicode::nfc(pieces.join(u'-'));
}

// Jekyll gets the day put before the stem. Hexo gets its name pattern filled in, and the extension
// then comes from the pattern, not from the draft.
std::optional<QString> StaticBlog::publishedName(QStringView path, Kind kind, QStringView day,
                                                 const std::optional<QString>& newPostName)
{
    const QString name = fileName(path);
    QString extension = SiteText::extension(name);
    if (extension.isEmpty()) extension = QStringLiteral("md");
    const QString stem = SiteText::stem(name);
    if (kind == Kind::jekyll) {
        // A name that already carries a day is kept, even when `day` is another one.
        if (namedDay(name)) return name;
        return day.toString() + u'-' + stem + u'.' + extension;
    }
    const QStringList parts = day.toString().split(u'-', Qt::SkipEmptyParts);
    // Without a full day the pattern cannot be filled, so the name stays as it is.
    if (parts.size() != 3) return name;
    QString result = newPostName.value_or(QStringLiteral(":title.md"));
    result.replace(QStringLiteral(":year"), parts[0]);
    result.replace(QStringLiteral(":i_month"), plainNumber(parts[1]));
    result.replace(QStringLiteral(":month"), parts[1]);
    result.replace(QStringLiteral(":i_day"), plainNumber(parts[2]));
    result.replace(QStringLiteral(":day"), parts[2]);
    // The stem goes in last, so one that contains ":day" is not expanded.
    result.replace(QStringLiteral(":title"), stem);
    // The site's setting may hold "/": keep the file inside the posts folder.
    if (result.isEmpty() || result.startsWith(u'/') || result.startsWith(u'\\') ||
        (result.size() >= 2 && result[1] == u':'))
        return std::nullopt;
    // Splits at "/" and then at "\", so a ".." part is found behind either separator. A name such
    // as "a..b" is no such part and passes.
    for (const QString& part : result.split(u'/'))
        if (part == u".." || part.split(u'\\').contains(QStringLiteral(".."))) return std::nullopt;
    return result;
}

// The reverse of publishedName for Jekyll: "2024-05-01-rome.md" becomes "rome.md". Names without a
// day, and Hexo names, are returned unchanged.
QString StaticBlog::draftName(QStringView path, Kind kind)
{
    const QString name = fileName(path);
    if (kind == Kind::jekyll && namedDay(name)) return name.mid(11);
    return name;
}

QString StaticBlog::publishText(QStringView text, QStringView day)
{
    // dating runs on the original text, and just when publish returns none.
    if (auto published = MarkdownBlog::publish(text, day)) return *published;
    return MarkdownBlog::dating(text, day);
}

// Fills the site's scaffold when there is one with text in it; a missing or empty scaffold gives a
// short built-in front matter for the kind.
QString StaticBlog::newDraft(QStringView title, Kind kind, const std::optional<QString>& scaffold,
                             QStringView date)
{
    if (scaffold && !scaffold->isEmpty()) {
        static const QRegularExpression titlePattern(
            QStringLiteral("\\{\\{\\s*title\\s*\\}\\}"),
            QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression datePattern(QStringLiteral("\\{\\{\\s*date\\s*\\}\\}"),
                                                    QRegularExpression::UseUnicodePropertiesOption);
        // A placeholder that is a front-matter line's whole value gets the title as a quoted
        // value: put in bare, a title such as "Part 2: the sequel" or "#1 tips" would break the
        // front matter or read back as something else.
        static const QRegularExpression wholeValue(
            QStringLiteral(
                "\\A([^\\s#][^:]*:[ \\t]*)([\"']?)\\{\\{\\s*title\\s*\\}\\}\\2[ \\t]*\\z"),
            QRegularExpression::UseUnicodePropertiesOption);
        // Title first, then date, as the generator fills its scaffold; the date goes only into
        // the scaffold's own text, so a title that mentions the placeholder keeps it.
        auto dated = [&](QStringView text) { return filled(text, datePattern, date); };
        TextLines lines(*scaffold);
        // The range is found before a line changes. Lines are then replaced one for one, so its
        // indexes stay right.
        const std::optional<LineRange> block =
            MarkdownDocument::fromLines(lines.contents()).frontMatterRange();
        for (qsizetype i = 0; i < lines.count(); ++i) {
            const QString line = lines[i];
            const bool inBlock = block && i > block->lower && i + 1 < block->upper;
            if (const auto whole = inBlock ? wholeValue.match(line) : QRegularExpressionMatch();
                whole.hasMatch()) {
                // Group 1 is the key with its colon and blanks. Quotes that the scaffold had
                // around the placeholder are dropped, since the quoted title brings its own.
                lines[i] = dated(whole.capturedView(1)) + QuotedText::quoted(title);
                continue;
            }
            lines[i] = filled(line, titlePattern, title, dated);
        }
        QString finalText = lines.text();
        if (!finalText.endsWith(u'\n')) finalText += u'\n';
        return finalText;
    }
    const QString quoted = QuotedText::quoted(title);
    if (kind == Kind::jekyll)
        return QStringLiteral("---\nlayout: post\ntitle: ") + quoted + QStringLiteral("\n---\n\n");
    return QStringLiteral("---\ntitle: ") + quoted + QStringLiteral("\ntags:\n---\n\n");
}

// The draft flags make the server show unpublished posts, and --future adds Jekyll posts dated
// ahead. --no-install keeps npx from downloading Hexo when the site lacks it.
QString StaticBlog::previewCommand(Kind kind, bool hasGemfile)
{
    if (kind == Kind::hexo) return QStringLiteral("npx --no-install hexo server --draft");
    return hasGemfile ? QStringLiteral("bundle exec jekyll serve --drafts --future")
                      : QStringLiteral("jekyll serve --drafts --future");
}

std::optional<QUrl> StaticBlog::address(QStringView output)
{
    // Jekyll prints the first text before its address, Hexo the second.
    static const std::array<QStringView, 2> markers{u"Server address: ", u"Hexo is running at "};
    for (const QStringView marker : markers) {
        const qsizetype at = output.indexOf(marker);
        if (at < 0) continue;
        // When no host and port can be read after one marker, the next marker is still tried.
        if (auto url = SiteText::localAddress(output, at + marker.size())) return url;
    }
    return std::nullopt;
}

// Adds a free port to a preview command in the form its generator accepts. The command is
// otherwise returned as typed; the split words serve for recognition alone.
QString StaticBlog::prepared(QStringView command,
                             const std::function<std::optional<int>()>& freePort)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = command.toString().split(blanks, Qt::SkipEmptyParts);
    // A command that sets its own port keeps it, and freePort is not called.
    for (const QString& word : words)
        if (word == u"-P" || word == u"-p" || word == u"--port" || word.startsWith(u"--port="))
            return command.toString();
    const auto port = freePort();
    if (!port) return command.toString();
    const QString number = QString::number(*port);
    // Whole words are compared, so "bundle exec jekyll serve" is recognised but a path ending in
    // "/jekyll" is not.
    if (words.contains(QStringLiteral("jekyll")))
        return command.toString() + QStringLiteral(" --port ") + number;
    if (words.contains(QStringLiteral("hexo")))
        return command.toString() + QStringLiteral(" -p ") + number;
    if (words.contains(QStringLiteral("astro")))
        return command.toString() + QStringLiteral(" --port ") + number;
    // The last test accepts a package name with a version behind a second "@".
    for (const QString& word : words)
        if (word == u"@11ty/eleventy" || word == u"eleventy" || word.startsWith(u"@11ty/eleventy@"))
            return command.toString() + QStringLiteral(" --port=") + number;
    return command.toString();
}

}  // namespace quorlen

namespace quorlen {

QString toRaw(StaticBlog::Kind kind)
{
    return kind == StaticBlog::Kind::jekyll ? QStringLiteral("jekyll") : QStringLiteral("hexo");
}

// Compares with toRaw's texts, so the two cannot drift apart. Letter case counts: "Hexo" gives
// none.
template <>
std::optional<StaticBlog::Kind> fromRaw<StaticBlog::Kind>(QStringView raw)
{
    for (const StaticBlog::Kind kind : allCases<StaticBlog::Kind>())
        if (toRaw(kind) == raw) return kind;
    return std::nullopt;
}

// fromRaw searches this list, so a new kind has to be added here as well as in toRaw, whose second
// branch would otherwise name it "hexo".
template <>
std::span<const StaticBlog::Kind> allCases<StaticBlog::Kind>()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array cases{StaticBlog::Kind::jekyll, StaticBlog::Kind::hexo};
    return cases;
}

}  // namespace quorlen

/*
 * Works out where a new image file goes and which link the post uses for it. A rule is a folder
 * pattern: one with a leading `/` counts from the site's static folder, another from the post's
 * folder, and an empty one means beside the post. `learn` derives a rule from existing posts
 * through `references` and `rule`, `siteRule` picks between setting, learned rule and default, and
 * `plan` turns the choice into paths. Nothing here touches the disk; the caller carries out the
 * `Plan`.
 */
#include "Sites/PostImages.h"

#include "Sites/StaticBlog.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace quorlen {

namespace {

QString lastComponent(QStringView path)
{
    const auto slash = path.lastIndexOf(u'/');
    return path.mid(slash + 1).toString();
}

// "a.md" has no folder; "/a.png" keeps its root "/".
QString withoutLastComponent(QStringView path)
{
    const auto slash = path.lastIndexOf(u'/');
    if (slash < 0) return {};
    if (slash == 0) return QStringLiteral("/");
    return path.left(slash).toString();
}

qsizetype extensionDot(QStringView path)
{
    const auto slash = path.lastIndexOf(u'/');
    const auto dot = path.lastIndexOf(u'.');
    // The dot must follow at least one character of the last component, so `.hidden` and `a.b/c`
    // have no extension.
    return dot > slash + 1 ? dot : -1;
}

QString withoutExtension(QStringView path)
{
    const auto dot = extensionDot(path);
    return (dot < 0 ? path : path.left(dot)).toString();
}

QString extension(QStringView path)
{
    const auto dot = extensionDot(path);
    return dot < 0 ? QString() : path.mid(dot + 1).toString();
}

// Empty parts are dropped, so a missing static folder or an empty rule leaves no doubled or
// leading slash.
QString joined(std::initializer_list<QStringView> parts)
{
    QStringList kept;
    for (const auto part : parts)
        if (!part.isEmpty()) kept.append(part.toString());
    return kept.join(u'/');
}

QString trimmedOfBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start).toString();
}

bool isLocal(const QString& reference)
{
    // A link with one leading slash counts as local; `//host/a.png` names another host and does
    // not.
    return !reference.contains(QStringLiteral("://")) &&
           !reference.startsWith(QStringLiteral("data:")) &&
           !reference.startsWith(QStringLiteral("//"));
}

}  // namespace

QString PostImages::defaultRule(System system, bool postAssets)
{
    switch (system) {
        case System::hugo:
            return hugoDefault;
        case System::markdown:
        case System::eleventy:
            return markdownDefault;
        case System::jekyll:
            return jekyllDefault;
        case System::hexo:
            // With post assets on, the empty rule is what sends `plan` to the post's asset folder.
            return postAssets ? QString() : hexoDefault;
        case System::astro:
            return {};
    }
    return {};
}

bool PostImages::isBundle(QStringView post)
{
    const QString name = lastComponent(post).toLower();
    // Needs a folder, as the folder's name serves as the slug; a bare `index.md` is not a bundle.
    return post.contains(u'/') &&
           (name == QStringLiteral("index.md") || name == QStringLiteral("index.markdown"));
}

QString PostImages::slug(QStringView post)
{
    if (isBundle(post)) return lastComponent(withoutLastComponent(post));
    const QString name = lastComponent(post);
    // Eleven characters are the date and its hyphen: `2024-05-01-trip` becomes `trip`.
    if (StaticBlog::namedDay(name)) return withoutExtension(name).mid(11);
    return withoutExtension(name);
}

QString PostImages::folderPost(QStringView post)
{
    // `posts/trip.md` becomes `posts/trip/index.md`, keeping the post's own extension.
    const QString ext = extension(post);
    return withoutExtension(post) + QStringLiteral("/index.") +
           (ext.isEmpty() ? QStringLiteral("md") : ext);
}

bool PostImages::usesBundles(const QStringList& posts)
{
    const auto bundles = std::count_if(posts.begin(), posts.end(),
                                       [](const QString& post) { return isBundle(post); });
    // Half is enough here: 2 of 4 passes, 1 of 3 does not. The first test keeps an empty list from
    // passing as 0 >= 0.
    return bundles > 0 && 2 * bundles >= posts.size();
}

// Results are grouped by pattern (Markdown images, then `img` tags, then `figure` shortcodes), not
// by their place in the text. Repeats are kept, and `learn` removes them per rule.
QStringList PostImages::references(QStringView text)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(
            QStringLiteral(R"re(!\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\))re"),
            QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"re(<img\b[^>]*\bsrc\s*=\s*["']([^"']+)["'])re"),
                           QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral(R"re(\{\{<\s*figure\b[^>]*\bsrc\s*=\s*["']([^"']+)["'])re"),
            QRegularExpression::CaseInsensitiveOption),
    };
    QStringList found;
    for (const auto& pattern : patterns) {
        if (!pattern.isValid()) continue;
        auto matches = pattern.globalMatch(text.toString());
        while (matches.hasNext()) {
            const QString reference = matches.next().captured(1);
            if (isLocal(reference)) found.append(reference);
        }
    }
    return found;
}

// Turns one image link into the rule that would produce it. For `/images/trip/a.png?w=2` in
// `posts/trip.md`, the query is cut, the folder is `/images/trip`, and the part equal to the slug
// is replaced by `slugToken`.
std::optional<QString> PostImages::rule(QStringView reference, QStringView post)
{
    const QStringList pieces = reference.toString().split(u'?', Qt::SkipEmptyParts);
    const QString cut = pieces.isEmpty() ? reference.toString() : pieces.front();
    // An image outside the post's tree says nothing about where this site keeps its images.
    if (cut.contains(QStringLiteral("../")) || cut.startsWith(QStringLiteral("./.."))) {
        return std::nullopt;
    }
    QString folder = withoutLastComponent(cut);
    if (folder.startsWith(QStringLiteral("./"))) folder.remove(0, 2);
    if (folder == QStringLiteral(".")) folder.clear();
    const QString postSlug = slug(post);
    // The leading slash survives as an empty first part, and `placement` relies on it. Whole parts
    // are compared, so `trips` is left alone for the slug `trip`.
    QStringList parts = folder.split(u'/');
    for (auto& part : parts)
        if (part == postSlug) part = slugToken;
    return parts.join(u'/');
}

// Counts posts, not images, so one post with twenty pictures in a folder weighs as much as a post
// with one. Gives none when no post yields a rule.
std::optional<QString> PostImages::learn(const QList<PostText>& posts)
{
    std::map<QString, int> counts;
    QStringList met;
    for (const auto& post : posts) {
        QStringList rules;
        for (const auto& reference : references(post.body)) {
            const auto found = rule(reference, post.path);
            if (found && !rules.contains(*found)) rules.append(*found);
        }
        for (const auto& found : rules) {
            if (!counts.contains(found)) met.append(found);
            ++counts[found];
        }
    }
    std::optional<QString> best;
    int bestCount = 0;
    // Walks `met` and not the map, whose order is alphabetical; with the strict comparison, a tie
    // goes to the rule met first.
    for (const auto& found : met) {
        if (counts[found] > bestCount) {
            best = found;
            bestCount = counts[found];
        }
    }
    return best;
}

QString PostImages::normalised(QStringView typed)
{
    // Trailing slashes go first, so `./img/` ends as `img` and `./` as the empty rule. The size
    // test keeps a lone `/`, which means the static root.
    QString text = trimmedOfBlanks(typed);
    while (text.size() > 1 && text.endsWith(u'/')) text.chop(1);
    if (text == QStringLiteral(".") || text == QStringLiteral("./")) return {};
    if (text.startsWith(QStringLiteral("./"))) text.remove(0, 2);
    return text;
}

QString PostImages::siteRule(const std::optional<QString>& setting,
                             const std::optional<QString>& learned, const QString& fallback)
{
    // A blank setting counts as unset, but `.` is a real choice that normalises to the empty rule.
    // A learned empty rule likewise stands and does not fall through to the default.
    if (setting && !trimmedOfBlanks(*setting).isEmpty()) return normalised(*setting);
    if (learned) return *learned;
    return fallback;
}

// With rule `/images`, site `blog` and static folder `static`, `a.png` is stored at
// `blog/static/images/a.png` and linked as `/images/a.png`. With rule `img` and post
// `posts/trip.md`, it is stored at `posts/img/a.png` and linked as `img/a.png`.
PostImages::Placement PostImages::placement(QStringView name, QStringView post, QStringView rule,
                                            QStringView site, QStringView staticDir)
{
    QString folder = rule.toString();
    folder.replace(slugToken, slug(post));
    if (folder.startsWith(u'/')) {
        // For the root rule, plain joining would give `//a.png`, which browsers read as a host
        // name.
        const QString link = folder == QStringLiteral("/") ? u'/' + name.toString()
                                                           : folder + u'/' + name.toString();
        return {joined({site, staticDir, QStringView(folder).mid(1), name}), link};
    }
    return {joined({withoutLastComponent(post), folder, name}), joined({folder, name})};
}

PostImages::Placement PostImages::assetFolderPlacement(QStringView name, QStringView post)
{
    // The link is the bare name although the file sits in a folder named after the post.
    return {withoutExtension(post) + u'/' + name.toString(), name.toString()};
}

std::optional<QString> PostImages::fileName(QStringView typed, QStringView ext)
{
    QString name = typed.trimmed().toString();
    const QString lower = name.toLower();
    for (const char* known : {"png", "jpg", "jpeg", "gif", "heic", "tiff", "webp"}) {
        const QString suffix = u'.' + QString::fromLatin1(known);
        // One known ending is dropped because `ext` states the real format: `Photo.JPG` with `png`
        // becomes `Photo.png`.
        if (lower.endsWith(suffix)) {
            name.chop(suffix.size());
            break;
        }
    }
    name.replace(u'/', u'-');
    name.replace(u':', u'-');
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    name.replace(blanks, QStringLiteral("-"));
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == u'.') ++dots;
    // Leading dots would make a hidden file. A name of dots alone ends up empty and is refused.
    name.remove(0, dots);
    if (name.isEmpty()) return std::nullopt;
    return name + u'.' + ext.toString();
}

QString PostImages::suggestedName(const QString& slug, QStringView ext, const QSet<QString>& taken)
{
    for (int n = 1;; ++n) {
        const QString name = slug + u'-' + QString::number(n);
        // `taken` must hold lower-case full names, since the candidate is lowered before the
        // lookup. The result has no extension, as `fileName` adds it.
        if (!taken.contains((name + u'.' + ext.toString()).toLower())) return name;
    }
}

QString PostImages::markdown(QStringView alt, QStringView link)
{
    QString text = alt.trimmed().toString();
    // An unescaped `]` would end the alt text early; a target with a space needs the angle
    // brackets below.
    text.replace(u']', QStringLiteral("\\]"));
    const QString target = link.contains(u' ') ? u'<' + link.toString() + u'>' : link.toString();
    return QStringLiteral("![") + text + QStringLiteral("](") + target + u')';
}

bool PostImages::staysInside(QStringView path)
{
    if (path.isEmpty()) return false;
    // A leading slash gives an empty first part, so absolute paths are refused along with doubled
    // slashes.
    for (const auto part : path.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..") return false;
    }
    return true;
}

std::optional<PostImages::Plan> PostImages::plan(const Site& site, QStringView post,
                                                 QStringView name, QStringView ext,
                                                 QStringView rule, bool bundles,
                                                 bool wantsFolderPost)
{
    const auto file = fileName(name, ext);
    if (!file) return std::nullopt;
    const bool hugo = site.system == System::hugo;
    // The post moves into its own folder when that is asked for, the site is Hugo, its posts are
    // mostly kept that way, and this one is not yet a bundle. `posts/trip.md` then becomes
    // `posts/trip/index.md`, with the image beside it and the rule set aside.
    const bool moving = wantsFolderPost && hugo && !isBundle(post) && bundles;
    const QString target = moving ? folderPost(post) : post.toString();
    QString inForce = rule.toString();
    // A single-file Hugo post cannot have an image beside it.
    if (hugo && !isBundle(target) && inForce.isEmpty()) inForce = hugoDefault;
    Placement placed;
    if (site.postAssets && inForce.isEmpty()) {
        placed = assetFolderPlacement(*file, target);
    } else {
        // For the other systems the static part is empty, so a rule such as `/images` lands
        // directly under the site folder.
        const QString staticDir = hugo                          ? QStringLiteral("static")
                                  : site.system == System::hexo ? site.staticDir
                                                                : QString();
        placed = placement(*file, target, moving ? QString() : inForce, site.folder, staticDir);
    }
    // A set rule such as "/../../x" or a post slug of ".." would write outside the watched
    // folder, or over a file the user never pointed at.
    if (!staysInside(placed.file) || (moving && !staysInside(target))) return std::nullopt;
    return Plan{placed.file, placed.link, moving ? std::optional(target) : std::nullopt,
                moving ? QString() : inForce};
}

}  // namespace quorlen

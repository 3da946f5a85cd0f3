/*
 * Works out, from text alone, where an Eleventy site keeps its folders, which address it has, what
 * path a post gets and whether it is a draft. Script settings are found by text search, the
 * metadata file through a JSON parser, and nothing here keeps state between calls. Draft state and
 * publishing build on MarkdownBlog and add the `permalink: false` case, so isDraft and publish
 * have to agree on what that line means.
 */
#include "Sites/Eleventy.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Sites/MarkdownBlog.h"
#include "Sites/SiteText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>

namespace quorlen {

Eleventy::Dirs::Dirs(QStringView config)
{
    // Each key is paired with the member it fills, and a member is overwritten only when the
    // script has a quoted value for it, so the defaults "_site" and "_data" survive otherwise.
    for (auto [key, value] :
         {std::pair{u"input", &input}, std::pair{u"output", &output}, std::pair{u"data", &data}}) {
        if (auto setting = SiteText::quotedSetting(config, key, u":=")) *value = clean(*setting);
    }
}

QString Eleventy::Dirs::clean(QStringView setting)
{
    // "./" goes before the slashes do, in a loop, so "././src/" becomes "src". Both "./" and "."
    // end up as the empty text.
    QString text = trimmingWhitespace(setting);
    while (text.startsWith(u"./")) text.remove(0, 2);
    text = SiteText::trimmed(text, u"/");
    return text == u"." ? QString() : text;
}

const QStringList& Eleventy::configs()
{
    static const QStringList names{
        QStringLiteral("eleventy.config.js"), QStringLiteral("eleventy.config.mjs"),
        QStringLiteral("eleventy.config.cjs"), QStringLiteral(".eleventy.js")};
    return names;
}

std::optional<QUrl> Eleventy::address(QByteArrayView metadata)
{
    const QJsonDocument document = QJsonDocument::fromJson(metadata.toByteArray());
    // Broken JSON gives a null document, which is no object either, so this one test covers both
    // cases.
    if (!document.isObject()) return std::nullopt;
    const QJsonValue url = document.object().value(QStringLiteral("url"));
    if (!url.isString() || !url.toString().startsWith(u"http")) return std::nullopt;
    return SiteText::folderUrl(url.toString());
}

bool Eleventy::tagsPosts(QStringView dataFile)
{
    // The quotes around the key are optional, so JSON and script files both match. The value has
    // to follow the colon directly or after an opening bracket, as in `tags: "posts"` or `"tags":
    // ["posts"]`.
    static const QRegularExpression pattern(
        QStringLiteral("[\"']?tags[\"']?\\s*:\\s*\\[?\\s*[\"']posts[\"']"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(dataFile).hasMatch();
}

QStringList Eleventy::dataFiles(QStringView folder)
{
    static const std::array<QStringView, 5> suffixes{u".json", u".11tydata.json", u".11tydata.js",
                                                     u".11tydata.cjs", u".11tydata.mjs"};
    // Data files are named after the last folder: "blog/notes" gives "notes.json",
    // "notes.11tydata.json" and so on.
    const QStringList parts = SiteText::components(folder);
    const QString name = parts.isEmpty() ? QString() : parts.back();
    QStringList names;
    for (const QStringView suffix : suffixes) names << name + suffix.toString();
    return names;
}

QString Eleventy::pagePath(QStringView inside, const std::optional<QString>& permalink)
{
    // A permalink containing "{" is a template whose result is not known here, so it falls through
    // to the file's place, as "false" and an empty one do.
    if (permalink && *permalink != u"false" && !permalink->contains(u'{') &&
        !permalink->isEmpty()) {
        const QString path = SiteText::trimmed(*permalink, u"/");
        // A permalink of "/" is the site's root page, whose path is the empty text.
        if (path.isEmpty()) return path;
        // "about" becomes "about/", while "feed.xml" names a file and stays as it is.
        return SiteText::extension(path).isEmpty() ? path + u'/' : path;
    }
    QStringList parts = SiteText::components(inside);
    if (parts.isEmpty()) return QString();
    parts.back() = SiteText::stem(parts.back());
    // An index file stands for its folder: "posts/index.md" gives "posts/", and a top-level
    // "index.md" gives the empty path.
    if (parts.back() == u"index") parts.removeLast();
    return parts.isEmpty() ? QString() : parts.join(u'/') + u'/';
}

bool Eleventy::isDraft(const std::optional<PostFacts>& post, const std::optional<NoteFacts>& note)
{
    if (MarkdownBlog::isDraft(post, note)) return true;
    if (post && post->fields) {
        const auto permalink = post->fields->find(QStringLiteral("permalink"));
        return permalink != post->fields->end() && permalink->second == u"false";
    }
    return false;
}

std::optional<QString> Eleventy::removingFalsePermalink(QStringView text)
{
    const auto matter = FrontMatter::make(MarkdownDocument(text));
    const FrontMatter::Field* permalink = matter ? matter->field(u"permalink") : nullptr;
    if (!permalink || permalink->value != u"false") return std::nullopt;
    TextLines lines(text);
    // The line number comes from the Markdown parse and the text is split again here, so the bound
    // is checked before the erase.
    if (permalink->line >= lines.count()) return std::nullopt;
    lines.lines.erase(lines.lines.begin() + permalink->line);
    return lines.text();
}

std::expected<QString, Refusal> Eleventy::publish(QStringView text, QStringView day)
{
    // MarkdownBlog::publish gets the text with the permalink already lifted, so one call makes
    // both changes. Its refusal is passed on only when no permalink was lifted.
    const std::optional<QString> lifted = removingFalsePermalink(text);
    const QString current = lifted.value_or(text.toString());
    auto published = MarkdownBlog::publish(current, day);
    if (published || !lifted) return published;
    // Lifting the permalink was the whole publish: the post only still needs its day.
    return MarkdownBlog::dating(current, day);
}

std::optional<QUrl> Eleventy::address(QStringView output)
{
    static constexpr QStringView marker = u"Server at ";
    const qsizetype at = output.indexOf(marker);
    if (at < 0) return std::nullopt;
    return SiteText::localAddress(output, at + marker.size());
}

}  // namespace quorlen

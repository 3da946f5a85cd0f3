/*
 * Turns a post's front matter into label and value pairs for display. The overload taking a post
 * resolves its address through the controller, reads and decodes the file, and passes the text to
 * the overload that parses it. Failures end in an empty list, so callers can't tell an unreadable
 * file from a post with no other fields.
 */
#include "Posts/PostFields.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/FrontMatter.h"
#include "Posts/PostsController.h"
#include "Text/TextLines.h"

#include <QFile>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace quorlen {

QString PostFields::label(QStringView key)
{
    // Only the first letter is raised: "read_time" becomes "Read time", and an empty key stays
    // empty.
    QString made = key.toString();
    made.replace(u'_', u' ');
    if (!made.isEmpty()) made[0] = made[0].toUpper();
    return made;
}

std::vector<PostFields::Field> PostFields::of(QStringView text, QStringView noteField)
{
    const TextLines lines(text);
    const std::optional<FrontMatter> front =
        FrontMatter::make(MarkdownDocument::fromLines(lines.contents()));
    if (!front) return {};
    std::vector<Field> fields;
    for (const FrontMatter::Field& field : front->fields) {
        if (field.key == u"title" || field.key == u"date" || field.key == u"draft" ||
            field.key == noteField)
            continue;
        const QString value = field.list ? field.list->join(u", "_s) : field.value;
        // An empty list joins to an empty string, while one kept as plain text arrives as "[]";
        // both are dropped.
        if (value.isEmpty() || value == u"[]") continue;
        fields.push_back(Field{label(field.key), value});
    }
    return fields;
}

std::vector<PostFields::Field> PostFields::of(const Post& post, const HugoSite& site,
                                              const PostsController& posts)
{
    const std::optional<QUrl> at = posts.url(post.file);
    if (!at) return {};
    QFile file(at->toLocalFile());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) return {};
    return of(text, site.noteField);
}

}  // namespace quorlen

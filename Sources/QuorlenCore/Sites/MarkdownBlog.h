#pragma once

#include "Mutations/Refusal.h"
#include "Tags/Tag.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

class MarkdownDocument;
struct NoteFacts;
struct PostFacts;

// The rules of a plain Markdown blog (a folder of posts that no site generator claims): drafts,
// the days of posts, whether a folder looks like a blog, publishing and making a draft again,
// and the name and text of a new draft. Pure functions over texts and paths; an edit that
// cannot apply gives a refusal and leaves the text as it was. The publish step also serves the
// posts of other generators that mark drafts the same way.
namespace MarkdownBlog {

// The fewest Markdown files a folder needs to look like a blog.
inline constexpr int fewestPosts = 3;

inline constexpr QStringView kAlreadyPublished = u"Already published.";
inline constexpr QStringView kAlreadyDraft = u"Already a draft.";

// A draft by its front matter (`draft` true or `published` false) or by a #draft tag.
bool isDraft(const std::optional<PostFacts>& post, const std::optional<NoteFacts>& note);
// The "yyyy-mm-dd" at the start of the path's last component, or none.
std::optional<QString> namedDay(QStringView path);
// The front matter's date, else the day in the name.
std::optional<QString> day(QStringView path, const std::optional<PostFacts>& post);
// At least `fewestPosts` files, more than half of them dated.
bool looksLikeBlog(int files, int dated);
// More than half of the names carry a day.
bool usesNamedDays(const QStringList& names);

std::expected<QString, Refusal> publish(QStringView text, QStringView day);
std::expected<QString, Refusal> unpublish(QStringView text, bool usesPublished);
QString fileName(QStringView title, QStringView day, bool namedDays);
QString draft(QStringView title, const std::optional<QString>& newest, bool usesPublished);

// The lines that carry a #draft tag: the first level-1 heading and bare tag lines of the body.
std::vector<std::pair<qsizetype, Tag>> draftTagLines(const MarkdownDocument& document);
// The text without its draft tags (a line left blank goes entirely), or none without any.
std::optional<QString> removingDraftTag(QStringView text);
// The text with the key set, a new front matter put in front when it has none; unchanged when
// its front matter refuses the edit.
QString setting(QStringView key, QStringView value, QStringView text);
// The text with a `date` of the day added to its front matter when it has none; unchanged when
// it has a date, has no front matter, or its front matter refuses the edit.
QString dating(QStringView text, QStringView day);

}  // namespace MarkdownBlog
}  // namespace quorlen

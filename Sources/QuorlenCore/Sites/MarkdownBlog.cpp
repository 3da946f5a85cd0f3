/*
 * Decides what counts as a draft or a dated post in a folder of Markdown, and rewrites texts to
 * match. Drafts are marked in front matter or by a #draft tag, so `publish` clears both kinds and
 * `unpublish` refuses when it finds either. Edits go through `FrontMatterEditor::set`, with
 * `setting` adding a new front matter where a text has none. Everything works on values passed in,
 * and the caller stores the result.
 */
#include "Sites/MarkdownBlog.h"

#include "Markdown/MarkdownDocument.h"
#include "Mutations/FrontMatterEditor.h"
#include "Parsers/FileFocus.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/NoteFacts.h"
#include "Parsers/PostFacts.h"
#include "Parsers/TagLevels.h"
#include "Sites/HugoNewPost.h"
#include "Text/QuotedText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

std::optional<FrontMatter> frontMatterOf(QStringView text)
{
    return FrontMatter::make(MarkdownDocument(text));
}

// The twice-the-dated-count rule: more than half.
bool mostlyDated(qsizetype total, qsizetype dated)
{
    // Exactly half is not enough: 2 of 4 fails, 3 of 5 passes.
    return dated * 2 > total;
}

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

}  // namespace

bool MarkdownBlog::isDraft(const std::optional<PostFacts>& post,
                           const std::optional<NoteFacts>& note)
{
    if (post && (post->draft || post->published == false)) return true;
    return note && note->draftTag == true;
}

std::optional<QString> MarkdownBlog::namedDay(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QByteArray name = path.mid(slash + 1).toUtf8();
    // Ten bytes of date, a hyphen and at least one byte more, so `2024-05-01-` alone is no named
    // day. This check also makes the fixed positions below valid to read.
    if (name.size() < 12 || name[4] != '-' || name[7] != '-' || name[10] != '-')
        return std::nullopt;
    // Digits are read by hand because `toInt` would also take a sign or leading blanks, as in
    // `+5`.
    auto number = [&name](int from, int to) -> std::optional<int> {
        int value = 0;
        for (int i = from; i < to; ++i) {
            const char c = name[i];
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 7);
    const auto dayOfMonth = number(8, 10);
    if (!year || !month || !dayOfMonth || *month < 1 || *month > 12 || *dayOfMonth < 1 ||
        *dayOfMonth > 31)
        return std::nullopt;
    return QString::fromLatin1(name.left(4)) + u'-' + twoDigits(*month) + u'-' +
           twoDigits(*dayOfMonth);
}

std::optional<QString> MarkdownBlog::day(QStringView path, const std::optional<PostFacts>& post)
{
    // The front matter wins over the name, so a renamed file keeps its stated date.
    if (post && post->date) return post->date;
    return namedDay(path);
}

bool MarkdownBlog::looksLikeBlog(int files, int dated)
{
    return files >= fewestPosts && mostlyDated(files, dated);
}

bool MarkdownBlog::usesNamedDays(const QStringList& names)
{
    qsizetype dated = 0;
    for (const QString& name : names) dated += namedDay(name) ? 1 : 0;
    return !names.isEmpty() && mostlyDated(names.size(), dated);
}

std::vector<std::pair<qsizetype, Tag>> MarkdownBlog::draftTagLines(const MarkdownDocument& document)
{
    std::vector<std::pair<qsizetype, Tag>> found;
    bool seenTitle = false;
    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        if (line.heading) {
            // Worked out before `seenTitle` is set, otherwise the first level-1 heading would rule
            // itself out. Later level-1 headings and deeper ones are skipped even if tagged.
            const bool isTitle = line.heading->level == 1 && !seenTitle;
            if (line.heading->level == 1) seenTitle = true;
            if (!isTitle) continue;
        } else if (line.listItem || !TagLevels::isBare(line)) {
            continue;
        }
        for (const Tag& tag : line.tags) {
            if (Unicode::lowercased(tag.raw) == u"draft") {
                found.emplace_back(line.index, tag);
                break;
            }
        }
    }
    return found;
}

std::optional<QString> MarkdownBlog::removingDraftTag(QStringView text)
{
    const auto found = draftTagLines(MarkdownDocument(text));
    if (found.empty()) return std::nullopt;
    TextLines lines(text);
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        const qsizetype index = it->first;
        if (index >= lines.count()) continue;
        const QString left = FileFocus::cutting(it->second.range, lines[index]);
        if (trimmingWhitespace(left).isEmpty())
            lines.lines.erase(lines.lines.begin() + index);
        else
            lines[index] = left;
    }
    return lines.text();
}

// Three outcomes: the edited text, the same text when its front matter refuses the edit, or a new
// front matter block put in front.
QString MarkdownBlog::setting(QStringView key, QStringView value, QStringView text)
{
    if (auto set = FrontMatterEditor::set(key, value, text)) return *set;
    // Without this return, a refused edit would stack a second front matter on top of the existing
    // one.
    if (frontMatterOf(text)) return text.toString();
    const QString eol = TextLines(text).newline();
    QString result = QStringLiteral("---") + eol + key.toString() + QStringLiteral(": ") +
                     value.toString() + eol + QStringLiteral("---") + eol;
    if (!text.isEmpty()) result += eol;
    return result + text.toString();
}

QString MarkdownBlog::dating(QStringView text, QStringView day)
{
    if (auto matter = frontMatterOf(text); matter && matter->field(u"date")) return text.toString();
    // Calls the editor directly, since `setting` would give a front matter to a text that has
    // none.
    return FrontMatterEditor::set(u"date", day, text).value_or(text.toString());
}

// Clears the front matter marks first, then the tag, then adds the day if no `date` is there. For
// a text with `draft: true` and no tag, the flag becomes false, `changed` prevents the refusal,
// and the date is added. `current` is parsed again before each test because the step before may
// have rewritten it.
std::expected<QString, Refusal> MarkdownBlog::publish(QStringView text, QStringView day)
{
    QString current = text.toString();
    bool changed = false;
    if (auto matter = frontMatterOf(current); matter && matter->boolean(u"draft") == true) {
        if (auto set = FrontMatterEditor::set(u"draft", u"false", current)) {
            current = *set;
            changed = true;
        }
    }
    // Records that `published` was switched to true and the draft tags were taken out with it, not
    // that a date was written. It skips the second tag removal, which would find nothing and could
    // end in a refusal.
    bool dated = false;
    if (auto matter = frontMatterOf(current); matter && matter->boolean(u"published") == false) {
        if (auto set = FrontMatterEditor::set(u"published", u"true", current)) {
            current = removingDraftTag(*set).value_or(*set);
            dated = true;
        }
    }
    if (!dated) {
        if (auto removed = removingDraftTag(current))
            current = *removed;
        else if (!changed)
            return std::unexpected(Refusal::notApplicable(kAlreadyPublished.toString()));
    }
    // A post that was published before keeps its first date.
    if (auto matter = frontMatterOf(current); matter && matter->field(u"date")) return current;
    return setting(u"date", day, current);
}

std::expected<QString, Refusal> MarkdownBlog::unpublish(QStringView text, bool usesPublished)
{
    const MarkdownDocument document(text);
    if (auto matter = FrontMatter::make(document)) {
        if (auto facts = PostFacts::make(*matter);
            facts && (facts->draft || facts->published == false))
            return std::unexpected(Refusal::notApplicable(kAlreadyDraft.toString()));
    }
    // A tag alone makes a draft, so a front matter mark is not added on top of it.
    if (!draftTagLines(document).empty())
        return std::unexpected(Refusal::notApplicable(kAlreadyDraft.toString()));
    return usesPublished ? setting(u"published", u"false", text) : setting(u"draft", u"true", text);
}

QString MarkdownBlog::fileName(QStringView title, QStringView day, bool namedDays)
{
    QString slug = HugoNewPost::slug(title);
    // A title that yields no slug still needs a name: with named days this gives
    // `2024-05-01-untitled.md`.
    if (slug.isEmpty()) slug = QStringLiteral("untitled");
    return (namedDays ? day.toString() + u'-' : QString()) + slug + QStringLiteral(".md");
}

// Builds an empty draft shaped like the newest post: its fence style and field names, with blank
// values. A YAML post with `title`, `tags` as a list and `summary` gives `title`, `draft: true`,
// `tags: []` and `summary: ""`.
QString MarkdownBlog::draft(QStringView title, const std::optional<QString>& newest,
                            bool usesPublished)
{
    // The title and draft mark are written separately, so copying them would repeat the keys.
    // Leaving out `date` lets `publish` add the day later.
    static const std::array<QStringView, 6> notCopied{u"title", u"date",      u"publishDate",
                                                      u"draft", u"published", u"working_on"};
    const bool toml = HugoNewPost::format(std::nullopt, newest) == FrontMatter::Format::toml;
    const QString fence = toml ? QStringLiteral("+++") : QStringLiteral("---");
    const QString between = toml ? QStringLiteral(" = ") : QStringLiteral(": ");
    QStringList lines{fence, QStringLiteral("title") + between + QuotedText::quoted(title)};
    lines << (usesPublished ? QStringLiteral("published") + between + QStringLiteral("false")
                            : QStringLiteral("draft") + between + QStringLiteral("true"));
    if (newest) {
        if (auto matter = frontMatterOf(*newest)) {
            for (const FrontMatter::Field& field : matter->fields) {
                if (std::find(notCopied.begin(), notCopied.end(), QStringView(field.key)) !=
                    notCopied.end())
                    continue;
                lines << field.key + between +
                             (field.list ? QStringLiteral("[]") : QStringLiteral("\"\""));
            }
        }
    }
    lines << fence;
    return lines.join(u'\n') + QStringLiteral("\n\n");
}

}  // namespace quorlen

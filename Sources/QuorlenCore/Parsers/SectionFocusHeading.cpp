#include "Parsers/SectionFocusHeading.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace quorlen::SectionFocus {

namespace {

std::expected<qint64, QString> requiredInteger(const JsonValue& json, const QString& key)
{
    if (!json.contains(key)) return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(key));
    if (const auto value = json[key].toInt64()) return *value;
    return std::unexpected(QStringLiteral("The value of \"%1\" is not an integer.").arg(key));
}

}  // namespace

JsonValue Heading::toJson() const
{
    return JsonValue::Object{
        {QStringLiteral("end"), static_cast<long long>(end)},
        {QStringLiteral("focus"), focus},
        {QStringLiteral("level"), level},
        {QStringLiteral("line"), static_cast<long long>(line)},
        {QStringLiteral("title"), title},
    };
}

std::expected<Heading, QString> Heading::fromJson(const JsonValue& json)
{
    if (!json.isObject())
        return std::unexpected(QStringLiteral("A heading must be a JSON object."));
    Heading heading;

    const auto line = requiredInteger(json, QStringLiteral("line"));
    if (!line) return std::unexpected(line.error());
    heading.line = *line;
    const auto end = requiredInteger(json, QStringLiteral("end"));
    if (!end) return std::unexpected(end.error());
    heading.end = *end;
    const auto level = requiredInteger(json, QStringLiteral("level"));
    if (!level) return std::unexpected(level.error());
    if (*level < std::numeric_limits<int>::min() || *level > std::numeric_limits<int>::max())
        return std::unexpected(QStringLiteral("The value of \"level\" is out of range."));
    heading.level = static_cast<int>(*level);

    const QString titleKey = QStringLiteral("title");
    if (!json.contains(titleKey)) return std::unexpected(QStringLiteral("Missing key \"title\"."));
    const auto title = json[titleKey].toString();
    if (!title) return std::unexpected(QStringLiteral("The value of \"title\" is not a string."));
    heading.title = *title;

    const QString focusKey = QStringLiteral("focus");
    if (!json.contains(focusKey)) return std::unexpected(QStringLiteral("Missing key \"focus\"."));
    const auto focus = json[focusKey].toBool();
    if (!focus) return std::unexpected(QStringLiteral("The value of \"focus\" is not a Boolean."));
    heading.focus = *focus;
    return heading;
}

namespace {

template <typename Document>
std::vector<Heading> headingsOf(const Document& document)
{
    // Counted first: a note of many headings is not held twice over while the list grows.
    const auto isHeading = [](const MarkdownLine& line) { return line.isBody() && line.heading; };
    std::vector<Heading> result;
    result.reserve(size_t(std::ranges::count_if(document.lines(), isHeading)));
    std::vector<size_t> open;  // sections still running, levels rising from bottom to top
    // The title last given at each level.
    std::array<QString, 7> lastTitles;
    for (const MarkdownLine& line : document.lines()) {
        if (!isHeading(line)) continue;
        const int level = line.heading->level;
        // This heading ends every open section of its own level or a deeper one.
        while (!open.empty() && result[open.back()].level >= level) {
            result[open.back()].end = line.index;
            open.pop_back();
        }
        bool focus = false;
        for (const Tag& tag : line.tags) focus = focus || tag.role().kind() == TagRole::Kind::focus;
        open.push_back(result.size());
        QString title = ItemText::headingLabel(line);
        // Most headings are their own label: the heading's text is shared, not held again.
        if (title == line.heading->text) title = line.heading->text;
        // A title that repeats the last one of its level (a "Done" under every release) shares
        // its text: a big list's headings are not each a string of their own.
        QString& last = lastTitles[size_t(std::clamp(level, 0, 6))];
        if (title == last)
            title = last;
        else
            last = title;
        result.push_back(Heading{line.index, level, std::move(title), focus, document.count()});
    }
    return result;
}

}  // namespace

std::vector<Heading> headings(const MarkdownDocument& document)
{
    return headingsOf(document);
}

std::vector<Heading> headings(const Utf8Document& document)
{
    return headingsOf(document);
}

}  // namespace quorlen::SectionFocus

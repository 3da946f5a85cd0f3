/*
 * Distils front matter into a small record of a post, and converts that record to JSON and back.
 * make fills the members from the parsed fields, sorting what has no member of its own into a map
 * of plain values and a map of lists. workingNote and list then answer from those maps alone. In
 * the JSON, an absent optional is a missing key, and fromJson turns a missing key back into none.
 */
#include "Parsers/PostFacts.h"

#include "Parsers/FileFocus.h"
#include "Parsers/FrontMatter.h"

#include <QSet>

namespace quorlen {

// make names the same key again in its list of known fields. The two must stay equal, or the note
// would also turn up in the plain fields.
const QString PostFacts::defaultNoteField = QStringLiteral("working_on");

// Leaves titleFocus, published and lists at none; a caller that has them sets them afterwards.
PostFacts::PostFacts(std::optional<QString> title, std::optional<QString> date, bool draft,
                     std::optional<QString> note, std::optional<std::map<QString, QString>> fields)
    : title(std::move(title)),
      date(std::move(date)),
      draft(draft),
      note(std::move(note)),
      fields(std::move(fields))
{
}

std::optional<PostFacts> PostFacts::make(const FrontMatter& frontMatter)
{
    // The key's presence is enough, even when its value cannot be read. A front matter with only
    // "publishDate" does not count as a post.
    const bool isPost = frontMatter.field(u"title") || frontMatter.field(u"date") ||
                        frontMatter.field(u"draft") || frontMatter.field(u"published");
    if (!isPost) return std::nullopt;

    PostFacts facts;
    if (auto title = frontMatter.string(u"title")) {
        QString shown = FileFocus::displayTitle(*title);
        if (!shown.isEmpty()) facts.title = shown;
    }
    // "publishDate" steps in both when "date" is missing and when it does not read as a day.
    auto day = frontMatter.day(u"date");
    if (!day) day = frontMatter.day(u"publishDate");
    if (day) {
        // Zero-padded to fixed widths, so that four-digit years sort as text in date order: year
        // 2024, month 3, day 5 gives "2024-03-05".
        facts.date = QStringLiteral("%1-%2-%3")
                         .arg(day->year, 4, 10, QLatin1Char('0'))
                         .arg(day->month, 2, 10, QLatin1Char('0'))
                         .arg(day->day, 2, 10, QLatin1Char('0'));
    }
    // Comparing the optional with true makes a missing or unreadable value count as not a draft.
    // "published" keeps its optional, so that an explicit false stays distinct from no answer.
    facts.draft = frontMatter.boolean(u"draft") == true;
    facts.published = frontMatter.boolean(u"published");
    facts.note = frontMatter.string(defaultNoteField);

    // Keys with a member of their own, kept out of the plain fields. Lists are not checked against
    // this set: a "title" written as a list still goes into the lists.
    static const QSet<QString> known = {
        QStringLiteral("title"), QStringLiteral("date"),      QStringLiteral("publishDate"),
        QStringLiteral("draft"), QStringLiteral("published"), QStringLiteral("working_on"),
    };
    std::map<QString, QString> fields;
    std::map<QString, QStringList> lists;
    for (const FrontMatter::Field& field : frontMatter.fields) {
        // Comparing addresses tells whether this very field is the first with its key. If a plain
        // field comes first and a list with the same key follows, the list is ignored and the key
        // stays a plain one. The other way round, the list is kept and the later plain value is
        // dropped below.
        if (field.list && !lists.contains(field.key) && frontMatter.field(field.key) == &field)
            lists.emplace(field.key, *field.list);
        if (field.list || known.contains(field.key) || fields.contains(field.key)) continue;
        // The first field with the key decides, even when a later one has a value.
        const FrontMatter::Field* first = frontMatter.field(field.key);
        if (first && !first->list && !first->value.isEmpty())
            fields.emplace(field.key, first->value);
    }
    // An empty map is kept as none, so toJson leaves its key out.
    if (!fields.empty()) facts.fields = std::move(fields);
    if (!lists.empty()) facts.lists = std::move(lists);
    return facts;
}

// An empty list that was stored comes back as an empty list; none means that the key has no list.
std::optional<QStringList> PostFacts::list(QStringView key) const
{
    if (!lists) return std::nullopt;
    const auto found = lists->find(key.toString());
    if (found == lists->end()) return std::nullopt;
    return found->second;
}

// Any other key is looked up in the plain fields only. After make, a key such as "title" therefore
// gives none, since known keys are not copied there, and so does a key whose value is a list.
std::optional<QString> PostFacts::workingNote(QStringView field) const
{
    if (field == defaultNoteField) return note;
    if (!fields) return std::nullopt;
    auto found = fields->find(field.toString());
    if (found == fields->end()) return std::nullopt;
    return found->second;
}

// The note is written under "note", whichever front-matter key it came from; fromJson reads the
// same name.
JsonValue PostFacts::toJson() const
{
    JsonValue::Object object{{QStringLiteral("draft"), draft}};
    if (title) object.emplace(QStringLiteral("title"), *title);
    if (date) object.emplace(QStringLiteral("date"), *date);
    if (note) object.emplace(QStringLiteral("note"), *note);
    if (fields) {
        JsonValue::Object members;
        for (const auto& [key, value] : *fields) members.emplace(key, value);
        object.emplace(QStringLiteral("fields"), std::move(members));
    }
    if (lists) {
        JsonValue::Object members;
        for (const auto& [key, items] : *lists) {
            JsonValue::Array array;
            for (const QString& item : items) array.emplace_back(item);
            members.emplace(key, JsonValue(std::move(array)));
        }
        object.emplace(QStringLiteral("lists"), std::move(members));
    }
    if (titleFocus) object.emplace(QStringLiteral("titleFocus"), *titleFocus);
    if (published) object.emplace(QStringLiteral("published"), *published);
    return JsonValue(std::move(object));
}

std::expected<PostFacts, QString> PostFacts::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(QStringLiteral("post facts: not an object"));
    // A missing or null member leaves the target at none and counts as success. False means that a
    // value is there but has the wrong type, which makes the whole read fail.
    auto readText = [&](const char* key, std::optional<QString>& into) -> bool {
        const JsonValue& value = json[QString::fromLatin1(key)];
        if (value.isNull()) return true;
        into = value.toString();
        return into.has_value();
    };
    auto readBool = [&](const char* key, std::optional<bool>& into) -> bool {
        const JsonValue& value = json[QString::fromLatin1(key)];
        if (value.isNull()) return true;
        into = value.toBool();
        return into.has_value();
    };

    PostFacts facts;
    // "draft" is the only member that must be there, because toJson writes it every time.
    const auto draft = json[QStringLiteral("draft")].toBool();
    if (!draft)
        return std::unexpected(QStringLiteral("post facts: \"draft\" is missing or not a Boolean"));
    facts.draft = *draft;
    if (!readText("title", facts.title) || !readText("date", facts.date) ||
        !readText("note", facts.note) || !readBool("titleFocus", facts.titleFocus) ||
        !readBool("published", facts.published))
        return std::unexpected(QStringLiteral("post facts: a member has the wrong type"));
    const JsonValue& fields = json[QStringLiteral("fields")];
    if (!fields.isNull()) {
        const JsonValue::Object* members = fields.object();
        if (!members)
            return std::unexpected(QStringLiteral("post facts: \"fields\" is not an object"));
        std::map<QString, QString> map;
        // One value that is not a text rejects the whole record, so a caller does not get a partly
        // filled map.
        for (const auto& [key, value] : *members) {
            auto text = value.toString();
            if (!text)
                return std::unexpected(
                    QStringLiteral("post facts: field %1 is not a text").arg(key));
            map.emplace(key, *text);
        }
        facts.fields = std::move(map);
    }
    // Read like the fields, one level deeper: each member must be an array, and each of its items
    // a text. An empty array is accepted and stays an empty list.
    const JsonValue& lists = json[QStringLiteral("lists")];
    if (!lists.isNull()) {
        const JsonValue::Object* members = lists.object();
        if (!members)
            return std::unexpected(QStringLiteral("post facts: \"lists\" is not an object"));
        std::map<QString, QStringList> map;
        for (const auto& [key, value] : *members) {
            const JsonValue::Array* items = value.array();
            if (!items)
                return std::unexpected(
                    QStringLiteral("post facts: list %1 is not a list").arg(key));
            QStringList texts;
            for (const JsonValue& item : *items) {
                auto text = item.toString();
                if (!text)
                    return std::unexpected(
                        QStringLiteral("post facts: list %1 holds a non-text").arg(key));
                texts << *text;
            }
            map.emplace(key, std::move(texts));
        }
        facts.lists = std::move(map);
    }
    return facts;
}

}  // namespace quorlen

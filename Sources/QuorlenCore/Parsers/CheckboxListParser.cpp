#include "Parsers/CheckboxListParser.h"

#include "Markdown/ItemText.h"
#include "Model/WellKnownFile.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/ReaderSupport.h"
#include "Parsers/SectionStatus.h"

#include <QRegularExpression>

namespace quorlen::CheckboxListParser {

namespace {

constexpr QChar kCheckMark(0x2713);  // ✓

// A round log line of a test plan: "- 2025-03-07 · new round for 2.1".
bool isRoundLogLine(const QString& text)
{
    static const QRegularExpression start(QStringLiteral("\\A- \\d{4}-\\d{2}-\\d{2} \u00b7 "),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QString round = QStringLiteral(" \u00b7 new round for ");
    return text.contains(round) && start.match(text).hasMatch();
}

}  // namespace

std::optional<ItemKind> explicitKind(std::span<const TagRole> roles)
{
    for (const TagRole& role : roles) {
        switch (role.kind()) {
            case TagRole::Kind::todo:
            case TagRole::Kind::todone:
                return ItemKind::todo;
            case TagRole::Kind::idea:
                return ItemKind::idea;
            case TagRole::Kind::principle:
                return ItemKind::principle;
            case TagRole::Kind::bug:
                return ItemKind::bug;
            default:
                break;
        }
    }
    return std::nullopt;
}

namespace {

// What the walk decides of an item, kept small: the items are made once the walk is over,
// straight into a vector of their number, so a big file's items are never held twice while
// they move from a growing list to their vector.
struct Seed {
    qsizetype line = 0;
    ItemKind kind = ItemKind::todo;
    bool done = false;
    bool checkbox = false;
    std::optional<QString> section;
};

// The walk, then the items made from what it found: `begin` learns their number before the
// first is handed to `sink`.
template <typename Document, typename Begin, typename Sink>
void read(const Document& document, const QString& path, ItemKind kind, Begin begin, Sink sink)
{
    std::deque<Seed> seeds;
    const bool testFile = isNamed(path, names(WellKnownFile::tests));
    std::optional<QString> section;
    std::optional<bool> sectionDone;
    AnchorMaker anchors(document, path);

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        if (line.heading) {
            section = ReaderSupport::sectionLabel(line);
            sectionDone = SectionStatus::classify(line.heading->text);
            continue;
        }
        if (!line.listItem || line.listItem->ordered || line.listItem->indent != 0) continue;
        if (anchors.normalized(line.index).isEmpty()) continue;
        const QString content = line.content();

        const auto& box = line.listItem->checkbox;
        bool doneMark = false;
        if (box) {
            doneMark = box->isDone();
        } else {
            if (testFile && isRoundLogLine(line.text)) continue;
            doneMark = content.startsWith(kCheckMark) ||
                       (content.contains(u"~~") && ItemText::isStruckThrough(content)) ||
                       sectionDone == true;
        }

        const auto roles = ReaderSupport::roles(line.tags);
        const bool fails = testFile && ReaderSupport::hasRole(roles, TagRole::Kind::fail);
        const bool done =
            (doneMark || ReaderSupport::hasRole(roles, TagRole::Kind::todone)) && !fails;

        seeds.push_back(
            Seed{line.index, explicitKind(roles).value_or(kind), done, bool(box), section});
    }

    begin(seeds.size());
    for (; !seeds.empty(); seeds.pop_front()) {
        Seed& seed = seeds.front();
        const MarkdownLine& line = document[seed.line];
        Item item;
        item.path = path;
        item.line = seed.line;
        item.text = MarkdownDocument::ownCopy(line.text);
        item.kind = seed.kind;
        item.status = seed.done ? ItemStatus::done : ItemStatus::open;
        item.source = ItemSource::taskFile(TaskShape::checkboxList);
        item.form = seed.checkbox ? ItemForm::checkbox : ItemForm::plainBullet;
        item.tags = line.tags;
        item.section = std::move(seed.section);
        item.anchor = anchors.anchor(seed.line, item.section);
        sink(std::move(item));
    }
}

template <typename Document>
std::vector<Item> gather(const Document& document, const QString& path, ItemKind kind)
{
    std::vector<Item> items;
    read(
        document, path, kind, [&](size_t count) { items.reserve(count); },
        [&](Item&& item) { items.push_back(std::move(item)); });
    return items;
}

}  // namespace

std::vector<Item> parse(const MarkdownDocument& document, const QString& path, ItemKind kind)
{
    return gather(document, path, kind);
}

std::vector<Item> parse(const Utf8Document& document, const QString& path, ItemKind kind)
{
    return gather(document, path, kind);
}

void parse(const MarkdownDocument& document, const QString& path, ItemKind kind,
           const ItemSink& sink)
{
    read(
        document, path, kind, [](size_t) {}, sink);
}

void parse(const Utf8Document& document, const QString& path, ItemKind kind, const ItemSink& sink)
{
    read(
        document, path, kind, [](size_t) {}, sink);
}

}  // namespace quorlen::CheckboxListParser

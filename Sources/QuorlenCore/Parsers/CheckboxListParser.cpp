#include "Parsers/CheckboxListParser.h"

#include "Markdown/ItemText.h"
#include "Model/WellKnownFile.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/ReaderSupport.h"
#include "Parsers/SectionStatus.h"

#include <QRegularExpression>

#include <deque>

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

// The walk of the lines, each item handed to `sink` as soon as its line is read: a big file's
// items are never all held, nor anything kept of each until the walk is over, and the anchors
// are made in line order, each line's normalised text let go once the walk is past it.
template <typename Document, typename Sink>
void read(const Document& document, const QString& path, ItemKind kind, Sink sink)
{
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

        Item item;
        item.path = path;
        item.line = line.index;
        item.text = MarkdownDocument::ownCopy(line.text);
        item.kind = explicitKind(roles).value_or(kind);
        item.status = done ? ItemStatus::done : ItemStatus::open;
        item.source = ItemSource::taskFile(TaskShape::checkboxList);
        item.form = box ? ItemForm::checkbox : ItemForm::plainBullet;
        item.tags = line.tags;
        item.section = section;
        item.anchor = anchors.anchor(line.index, item.section);
        sink(std::move(item));
    }
}

// The items gathered in a list that grows a block at a time, then moved into a vector of their
// number as the list gives its blocks back: they are never held twice over.
template <typename Document>
std::vector<Item> gather(const Document& document, const QString& path, ItemKind kind)
{
    std::deque<Item> made;
    read(document, path, kind, [&](Item&& item) { made.push_back(std::move(item)); });
    std::vector<Item> items;
    items.reserve(made.size());
    for (; !made.empty(); made.pop_front()) items.push_back(std::move(made.front()));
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
    read(document, path, kind, sink);
}

void parse(const Utf8Document& document, const QString& path, ItemKind kind, const ItemSink& sink)
{
    read(document, path, kind, sink);
}

}  // namespace quorlen::CheckboxListParser

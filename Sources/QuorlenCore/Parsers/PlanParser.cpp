/*
 * Reads checkbox tasks in one pass, counting each into the phase open at that point and also
 * listing it as an item. A phase stays open until a heading that starts another one closes it, or
 * the document ends. Counts and items come from the same loop, so a task skipped in one is missing
 * from the other too.
 */
#include "Parsers/PlanParser.h"

#include "Markdown/ItemText.h"
#include "Parsers/AnchorMaker.h"
#include "Parsers/CheckboxListParser.h"
#include "Parsers/ReaderSupport.h"

namespace quorlen::PlanParser {

namespace {

// The phase now being counted. The level it was opened at, 2 or 3, decides whether a level-3
// heading may end it.
struct OpenPhase {
    Plan::Phase phase;
    int level = 2;
};

}  // namespace

template <typename Document>
Result parseIn(const Document& document, const QString& path)
{
    Result result;
    std::optional<OpenPhase> open;
    AnchorMaker anchors(document, path);
    // Closes the open phase, if there is one. A phase without counted tasks is dropped, so every
    // phase in the plan has a total of at least 1.
    auto record = [&] {
        if (open && open->phase.total > 0) result.plan.phases.push_back(open->phase);
        open.reset();
    };
    auto start = [&](const MarkdownLine& line, int level) {
        open = OpenPhase{Plan::Phase{ItemText::headingLabel(line), line.index, 0, 0}, level};
    };

    for (const MarkdownLine& line : document.lines()) {
        if (!line.isBody()) continue;
        if (line.heading) {
            const int level = line.heading->level;
            if (level == 2) {
                record();
                // Under an open level-2 phase, a level-3 heading starts nothing and its tasks
                // count towards that phase. With level-3 headings alone, each one starts a phase.
                // Headings of level 1, 4 or deeper leave the open phase running.
                start(line, 2);
            } else if (level == 3 && (!open || open->level == 3)) {
                record();
                start(line, 3);
            }
            continue;
        }
        if (!line.listItem || !line.listItem->checkbox) continue;
        if (anchors.normalized(line.index).isEmpty()) continue;

        const auto roles = ReaderSupport::roles(line.tags);
        const bool done = line.listItem->checkbox->isDone() ||
                          ReaderSupport::hasRole(roles, TagRole::Kind::todone);
        if (open) {
            ++open->phase.total;
            if (done) ++open->phase.done;
        }
        // The section is the phase's name, not the nearest heading: a task below a level-4 heading
        // still carries the phase around it.
        const std::optional<QString> section =
            open ? std::optional<QString>(open->phase.name) : std::nullopt;

        Item item;
        item.path = path;
        item.line = line.index;
        item.text = MarkdownDocument::ownCopy(line.text);
        item.kind = CheckboxListParser::explicitKind(roles).value_or(ItemKind::todo);
        item.status = done ? ItemStatus::done : ItemStatus::open;
        item.source = ItemSource::taskFile(TaskShape::plan);
        item.form = ItemForm::checkbox;
        item.tags = line.tags;
        item.section = section;
        item.anchor = anchors.anchor(line.index, section);
        result.items.push_back(std::move(item));
    }
    // The last phase has no later heading to close it; without this call it would be lost.
    record();
    return result;
}

Result parse(const MarkdownDocument& document, const QString& path)
{
    return parseIn(document, path);
}

Result parse(const Utf8Document& document, const QString& path)
{
    return parseIn(document, path);
}

}  // namespace quorlen::PlanParser

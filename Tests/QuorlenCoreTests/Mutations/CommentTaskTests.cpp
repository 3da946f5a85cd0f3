/*
 * Checks taking a task out of the HTML comment that holds it, whether the comment sits on one line
 * or spans several. A removal needs a fixed order: TagExtractor reads the tags of the task's line,
 * taskTags keeps those that mark a task, and removing uses them to tell which comment is the task.
 * It returns the changed text, or nullopt when the task isn't in a comment it can remove.
 */
#include "Mutations/CommentTask.h"

#include "Tags/TagExtractor.h"

#include "Support/Printers.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// line counts from 0 and has to lie within lines, since text[line] is read before anything is
// checked. nullopt and an empty list differ: the first means nothing was removed, the second that
// no line is left.
std::optional<QStringList> removing(const QStringList& lines, qsizetype line)
{
    const TextLines text(QString(lines.join(u'\n') + u'\n'));
    const std::vector<Tag> taskTags = CommentTask::taskTags(TagExtractor::tags(text[line]));
    const auto result = CommentTask::removing(line, text, taskTags);
    if (!result) return std::nullopt;
    return result->contents();
}

}  // namespace

TEST(CommentTask, RemovesTheTaskFromItsComment)
{
    // A comment alone between two blank lines takes one of them along, so Text and More stay one
    // blank line apart; between words one space is left. A comment over several lines goes as a
    // whole once it is empty. While another task is in it, just the task's line goes, and a --> at
    // the end of that line is kept on a line of its own.
    const struct {
        const char* name;
        QStringList before;
        qsizetype line;
        std::optional<QStringList> after;
    } cases[] = {
        {"comment line and doubled blank",
         {"Text", "", "<!-- - [ ] fix link #todo -->", "", "More"},
         2,
         QStringList{"Text", "", "More"}},
        {"comment between words",
         {"Note <!-- - [ ] fix link #todo --> more"},
         0,
         QStringList{"Note more"}},
        {"comment at the end", {"Note <!-- - [ ] fix link #todo -->"}, 0, QStringList{"Note"}},
        {"untagged comment", {"Note <!-- fix link -->"}, 0, std::nullopt},
        {"second comment is the task",
         {"A <!-- plain --> B <!-- - [ ] fix #todo -->"},
         0,
         QStringList{"A <!-- plain --> B"}},
        {"multi-line comment left empty",
         {"Intro", "", "<!--", "- [ ] fix link #todo", "-->", "", "More"},
         3,
         QStringList{"Intro", "", "More"}},
        {"multi-line comment still holding a task",
         {"Intro", "", "<!--", "- [ ] fix link #todo", "- [ ] other #todo", "-->", "", "More"},
         3,
         QStringList{"Intro", "", "<!--", "- [ ] other #todo", "-->", "", "More"}},
        {"task on the closing line, comment still holds one",
         {"<!--", "- [ ] a #todo", "- [ ] b #todo -->"},
         2,
         QStringList{"<!--", "- [ ] a #todo", "-->"}},
        {"task on the closing line, comment empty",
         {"<!--", "- [ ] a #todo -->"},
         1,
         QStringList{}},
        {"below a closed comment", {"<!-- note -->", "- [ ] a #todo"}, 1, std::nullopt},
        {"own line opens a comment", {"<!--", "- [ ] a #todo <!-- x"}, 1, std::nullopt},
        {"unclosed comment keeps its opening",
         {"<!--", "- [ ] a #todo", "more"},
         1,
         QStringList{"<!--", "more"}},
    };
    for (const auto& c : cases) EXPECT_EQ(removing(c.before, c.line), c.after) << c.name;
}

// A comment on the task's line that holds some other tag is not the task: removing it would
// report the task done while it stays open.
TEST(CommentTask, OnlyACommentHoldingTheTaskTagIsTheTask)
{
    EXPECT_EQ(removing({"- [ ] fix link #todo <!-- #p1 -->"}, 0), std::nullopt);
    // The first comment holds #design, which is no task tag, so it is passed over and the second
    // one goes with the space before it.
    EXPECT_EQ(removing({"Note <!-- see #design --> more <!-- fix #todo -->"}, 0),
              QStringList{"Note <!-- see #design --> more"});
    // The task tag stands outside the comment, so the comment isn't the task even though both
    // share a line.
    EXPECT_EQ(removing({"<!-- #p1 --> fix it #bug"}, 0), std::nullopt);
    EXPECT_EQ(removing({"<!-- fix it #bug -->"}, 0), QStringList{});
}

TEST(CommentTask, TaskTagsAreTheKindTags)
{
    QStringList names;
    // Case doesn't matter for the match and the spelling is kept, so #BUG comes back as BUG. Tags
    // such as #p1 and #focus drop out.
    for (const Tag& tag : CommentTask::taskTags(
             TagExtractor::tags(u"#todo #p1 #idea #focus #BUG #fail #x #triage #todone")))
        names.append(tag.raw);
    EXPECT_EQ(names, (QStringList{"todo", "idea", "BUG", "triage", "todone"}));
}

TEST(CommentTask, KeepsOtherLinesByteForByte)
{
    const TextLines text(u"A\r\nB <!-- x #todo --> C\r\nD");
    const auto result =
        CommentTask::removing(1, text, CommentTask::taskTags(TagExtractor::tags(text[1])));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text(), "A\r\nB C\r\nD");
    // When the last line goes, the CRLF before it goes too, so the text still ends without a line
    // break.
    const TextLines last(u"A\r\n<!-- x #todo -->");
    const auto gone =
        CommentTask::removing(1, last, CommentTask::taskTags(TagExtractor::tags(last[1])));
    ASSERT_TRUE(gone.has_value());
    EXPECT_EQ(gone->text(), "A");
}

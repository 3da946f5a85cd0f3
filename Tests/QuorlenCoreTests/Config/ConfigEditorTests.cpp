/*
 * Checks edits of settings text from two sides: the exact text they produce, and what
 * RootConfig::parse reads from that text afterwards. The table-driven tests bind an edit's
 * arguments into a function that takes just the text, and runCases compares the result or the
 * refusal sentence. Later tests parse the text before and after an edit and require that nothing
 * but the promised change shows up. The last one does this for thousands of generated texts,
 * keeping its own model of the expected reading next to the edited text.
 */
#include "Config/ConfigEditor.h"
#include "Config/RootConfig.h"
#include "Text/TextFile.h"
#include "Text/TextLines.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// Gives an empty string for success, so comparing it with a non-empty refusal fails when an edit
// that should be refused goes through.
QString sentence(const ConfigEditor::Result& result)
{
    return result ? QString() : result.error().sentence();
}

const QString kNothing = "Nothing to change.";
const QString kChanged = "That format has changed in the file. Nothing was changed.";

// One edit with its input and its expected outcome. The edit sees the text alone; all its other
// arguments are bound beforehand, which lets adds, removals, replacements and table edits share
// one runner.
struct EditCase {
    QString name;
    std::function<ConfigEditor::Result(QStringView)> edit;
    QString before;
    QString after;  // empty with a refusal
    // Left empty, it means the edit must succeed. That choice can't rest on `after`, because an
    // empty text is also a valid result: removing the one table of a file leaves "".
    QString refusal = {};
};

void runCases(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const ConfigEditor::Result result = c.edit(c.before);
        if (c.refusal.isEmpty()) {
            // A refusal here ends runCases, so the cases after it don't run. The check has to come
            // before the next line, which dereferences the result.
            ASSERT_TRUE(result) << sentence(result).toStdString();
            EXPECT_EQ(*result, c.after) << result->toStdString();
        } else {
            EXPECT_EQ(sentence(result), c.refusal);
        }
    }
}

// The arguments are captured by value because the returned function outlives this call: it is
// stored in an EditCase and run later by runCases.
auto adding(QStringList values, QString key = "ignore")
{
    return [=](QStringView text) { return ConfigEditor::add(values, key, text); };
}
auto removing(QStringList values, QString key = "ignore")
{
    return [=](QStringView text) { return ConfigEditor::remove(values, key, text); };
}
auto replacing(QString from, QString to)
{
    return [=](QStringView text) { return ConfigEditor::replace(from, to, "ignore", text); };
}

}  // namespace

// Pins the text written when there is no file yet. An array gets one entry per line with a comma
// after each, the last one included, and a double quote inside a value is written as \".
TEST(ConfigEditor, NewFilesAndTables)
{
    EXPECT_EQ(ConfigEditor::newFile(QStringList{"a", "b\"c"}),
              "ignore = [\n  \"a\",\n  \"b\\\"c\",\n]\n");
    // An empty list still gets its opening and closing line, so the key exists and reads as an
    // empty array.
    EXPECT_EQ(ConfigEditor::newFile("follow", {}), "follow = [\n]\n");
    EXPECT_EQ(ConfigEditor::newFile("*.md", TaskShape::pattern, ItemKind::idea),
              "[[tasks]]\nglob = \"*.md\"\nshape = \"pattern\"\nkind = \"idea\"\n");
    // The lines come without line endings. A caller that inserts them into an existing file can
    // then end them the way that file does.
    EXPECT_EQ(ConfigEditor::taskTable("a", TaskShape::plan, ItemKind::todo),
              QStringList({"[[tasks]]", "glob = \"a\"", "shape = \"plan\"", "kind = \"todo\""}));
}

// Covers where added values go and how much of the surrounding text is kept. A missing key gets a
// new block before the first table header, because below a header it would belong to that table.
// An existing array is extended in place, and a one-line array is first opened up to one entry per
// line.
TEST(ConfigEditor, AddsValues)
{
    // For example, adding c to `ignore = ["a", 'b'] # mine` moves the comment behind the opening
    // bracket, keeps the single quotes of 'b' and puts "c" last. New entries take the indentation
    // of the entries already there, four spaces in one case and none when the array has no entry
    // to copy from. A missing comma is put directly after the last value, ahead of its comment,
    // since behind the # it would be part of the comment.
    runCases({
        {"new block before the first table", adding({"out/"}),
         "# settings\n[[tasks]]\nglob = \"a\"\n",
         "# settings\nignore = [\n  \"out/\",\n]\n\n[[tasks]]\nglob = \"a\"\n"},
        {"new block at the end of an unterminated file", adding({"x"}), "editor = \"zed\"",
         "editor = \"zed\"\nignore = [\n  \"x\",\n]\n"},
        {"new block in an empty text", adding({"x"}), "", "ignore = [\n  \"x\",\n]\n"},
        {"new block takes the file's line ending", adding({"x"}, "follow"), "a = 1\r\n",
         "a = 1\r\nfollow = [\r\n  \"x\",\r\n]\r\n"},
        {"one-line array with a comment", adding({"c"}), "ignore = [\"a\", 'b'] # mine\nz = 1\n",
         "ignore = [ # mine\n  \"a\",\n  'b',\n  \"c\",\n]\nz = 1\n"},
        {"one-line array without terminator", adding({"c"}), "ignore = [\"a\"] # m",
         "ignore = [ # m\n  \"a\",\n  \"c\",\n]"},
        {"empty one-line array", adding({"c"}), "ignore = []\n", "ignore = [\n  \"c\",\n]\n"},
        {"block whose last entry has no comma", adding({"c", "d"}),
         "ignore = [\n    \"a\",\n    \"b\"\n]\n",
         "ignore = [\n    \"a\",\n    \"b\",\n    \"c\",\n    \"d\",\n]\n"},
        {"comma kept out of a comment", adding({"c"}), "ignore = [\n  \"a\" # first\n]\n",
         "ignore = [\n  \"a\", # first\n  \"c\",\n]\n"},
        {"comma goes on the last entry above a comment line", adding({"c"}),
         "ignore = [\n  \"a\"\n  # later\n]\n", "ignore = [\n  \"a\",\n  # later\n  \"c\",\n]\n"},
        {"opening line followed by the closing line", adding({"c"}), "ignore = [\n]\n",
         "ignore = [\n\"c\",\n]\n"},
        {"a value given twice is added twice", adding({"n", "n"}), "ignore = [\n]\n",
         "ignore = [\n\"n\",\n\"n\",\n]\n"},
        {"all present", adding({"a"}), "ignore = ['a']\n", "", kNothing},
        {"a string, not an array", adding({"a"}), "ignore = \"x\"\n", "", "Couldn't read ignore."},
        {"no closing bracket", adding({"b"}), "ignore = [\n  \"a\",\n", "",
         "Couldn't read ignore."},
        {"a bracket inside a string only", adding({"b"}), "ignore = \"]\" [\n", "",
         "Couldn't read ignore."},
        {"keys in tables are not top-level keys", adding({"b"}, "follow"),
         "[x]\nfollow = [\"a\"]\n", "follow = [\n  \"b\",\n]\n\n[x]\nfollow = [\"a\"]\n"},
    });
}

// Removal takes out the value and its comma, and the whole line when nothing else stands on it.
// Replacement writes the new value in the old one's place with double quotes, unless the list
// already holds that value; then the old one is just removed, so no duplicate arises.
TEST(ConfigEditor, RemovesAndReplacesValues)
{
    // Removing a and c from an array that starts on the key line and ends in `"c"]` leaves `"x",`
    // on the first line and a bare `]` on the last, because those lines also carry the key and the
    // bracket. A key that holds a string has no entry to remove, so the answer is that nothing
    // changes, whereas an add to it is refused as unreadable.
    runCases({
        {"only entry of a one-line array", removing({"a"}), "ignore = [\"a\"] # c\n",
         "ignore = [] # c\n"},
        {"one of several on a line keeps indentation and comment", removing({"b"}),
         "ignore = [\n  \"a\", \"b\", \"c\", # three\n]\n",
         "ignore = [\n  \"a\", \"c\", # three\n]\n"},
        {"an entry alone on its line goes with the line", removing({"b"}),
         "ignore = [\n  \"a\",\n  \"b\", # gone\n  \"c\",\n]\n",
         "ignore = [\n  \"a\",\n  \"c\",\n]\n"},
        {"single quotes are found by value", removing({"b"}, "follow"), "follow = ['a', 'b']\n",
         "follow = ['a']\n"},
        {"entries on the key and closing lines", removing({"a", "c"}),
         "ignore = [\"a\", \"x\",\n  \"y\",\n  \"c\"]\n", "ignore = [\"x\",\n  \"y\",\n  ]\n"},
        {"none present", removing({"q"}), "ignore = [\"a\"]\n", "", kNothing},
        {"a string, not an array", removing({"x"}), "ignore = \"x\"\n", "", kNothing},
        {"replace in place", replacing("b", "B"), "ignore = [\"a\", 'b'] # c\n",
         "ignore = [\"a\", \"B\"] # c\n"},
        {"replace by a listed value removes", replacing("b", "a"), "ignore = [\"a\", \"b\"]\n",
         "ignore = [\"a\"]\n"},
        {"replace a missing value", replacing("q", "r"), "ignore = [\"a\"]\n", "", kNothing},
        {"replace by itself", replacing("a", "a"), "ignore = [\"a\"]\n", "", kNothing},
    });
}

// Whatever characters a value holds, writing it and reading it back must give the same value and
// leave the rest of the file's structure alone.
TEST(ConfigEditor, WrittenValuesReadBackUnchanged)
{
    // Each value but the last holds something that could be misread: quotes, a backslash, a hash,
    // a comma and brackets, line breaks, control characters, Unicode separators. One spells out a
    // closing quote, a second ignore key and a table header. Another is a backslash followed by
    // u0041, which must come back as those six characters and not as the letter A.
    const QStringList values = {
        "a\"b",
        s(u"back\\slash"),
        "#hash",
        "comma, and ]bracket[",
        "it's",
        s(u"line\nbreak"),
        s(u"cr\rhere"),
        s(u"tab\tand\u0001ctl\u007F"),
        s(u"sep\u2028\u2029\u0085"),
        "x\"\nignore = [\"evil\"]\n[[tasks]]",
        s(u"\\u0041"),
        "",
    };
    // The three starting points take different paths through the add: no key at all, a block that
    // gets more lines, and a one-line array with another line ending and a table after it.
    for (const QString& base :
         {QString(), QStringLiteral("ignore = [\n  \"keep\",\n]\n"),
          QStringLiteral("ignore = [\"keep\"]\r\n[[tasks]]\nglob = \"g\"\n")}) {
        const auto added = ConfigEditor::add(values, "ignore", base);
        ASSERT_TRUE(added);
        const RootConfig config = RootConfig::parse(*added);
        // Existing entries keep their place and the new ones follow in the order given.
        QStringList expected = RootConfig::parse(base).ignore;
        expected += values;
        EXPECT_EQ(config.ignore, expected) << added->toStdString();
        // A value that broke out of its string could open a table of its own; an unchanged count
        // shows that none did.
        EXPECT_EQ(config.taskEntries.size(), RootConfig::parse(base).taskEntries.size());
        // Each value comes out again, one at a time.
        QString text = *added;
        // Each removal works on the text the previous one left, so a value also has to be found
        // while the remaining awkward values still stand around it.
        for (const QString& value : values) {
            const auto removed = ConfigEditor::remove({value}, "ignore", text);
            ASSERT_TRUE(removed) << value.toStdString();
            text = *removed;
        }
        // The lists are compared and not the texts, since adding to a one-line array spreads it
        // over several lines and removal doesn't fold it back.
        EXPECT_EQ(RootConfig::parse(text).ignore, RootConfig::parse(base).ignore);
    }
    const QString file = ConfigEditor::newFile(values);
    EXPECT_EQ(RootConfig::parse(file).ignore, values);
    // Twelve values plus the opening and closing lines make 14. The count holds only if line
    // breaks inside values are written as escapes and never as real breaks.
    EXPECT_EQ(TextLines(file).count(), values.size() + 2);

    // The same demand on a glob: a quote, a bracket, both kinds of line break and a trailing
    // backslash, which unescaped would swallow the closing quote.
    const QString glob = s(u"a\"]\n[x]\r\\");
    const QString table = ConfigEditor::newFile(glob, TaskShape::plan, ItemKind::bug);
    const RootConfig config = RootConfig::parse(table);
    ASSERT_EQ(config.tasks.size(), 1u);
    EXPECT_EQ(config.tasks[0].glob.pattern, glob);
    // The replaced value is the first of the list, so reading the new one back as the first entry
    // shows that its position is kept along with its line break.
    const auto replaced =
        ConfigEditor::replace("a\"b", "new\none", "ignore", ConfigEditor::newFile(values));
    ASSERT_TRUE(replaced);
    EXPECT_EQ(RootConfig::parse(*replaced).ignore.first(), "new\none");
}

// Adding values and then removing them must restore the file byte for byte when the last entry
// already ended in a comma.
TEST(ConfigEditor, AddThenRemoveGivesBackTheBytes)
{
    // The bytes mix what an edit could easily even out: a byte order mark, CRLF endings with a
    // single LF after the follow line, tab indentation, comments, a blank line inside the array
    // and no line break at the end.
    const QByteArray original =
        "\xEF\xBB\xBF# mine\r\nignore = [ # list\r\n\t\"a\", # first\r\n\r\n\t'b',\r\n]\r\n"
        "follow = [\"l\"]\n\r\n[[tasks]]\r\nglob = \"x\"";
    const auto file = TextFile::decode(original);
    ASSERT_TRUE(file);
    const QStringList values = {"c", s(u"d\r\n\"e\""), "#f"};
    const auto added = ConfigEditor::addIgnores(values, file->text);
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, s(u"\uFEFF# mine\r\nignore = [ # list\r\n\t\"a\", # first\r\n\r\n\t'b',\r\n"
                        u"\t\"c\",\r\n\t\"d\\u000D\\n\\\"e\\\"\",\r\n\t\"#f\",\r\n]\r\n"
                        u"follow = [\"l\"]\n\r\n[[tasks]]\r\nglob = \"x\""));
    const auto removed = ConfigEditor::removeIgnores(values, *added);
    ASSERT_TRUE(removed);
    // Compares encoded bytes and not decoded text, which also covers the byte order mark.
    EXPECT_EQ(file->encoded(*removed).value(), original);

    // When the last entry had no comma, the comma the add gave it stays behind.
    const QString bare = s(u"\uFEFFignore = [\r\n  \"a\"\r\n]\r\n");
    const auto again = ConfigEditor::removeIgnores({"z"}, *ConfigEditor::addIgnores({"z"}, bare));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, s(u"\uFEFFignore = [\r\n  \"a\",\r\n]\r\n"));
}

// Table edits address a table by the zero-based line of its header together with the glob the
// caller last saw there. If either no longer fits the text, the edit is refused, so a stale
// position can't hit a different table.
TEST(ConfigEditor, TaskTables)
{
    // The numbers at the right are the line indexes that the cases below pass in.
    const QString text =
        "ignore = [\"a\"]\n"              // 0
        "\n"                              // 1
        "[[tasks]]\n"                     // 2
        "glob = \"a.md\"\n"               // 3
        "shape = \"pattern\" # fix me\n"  // 4
        "# about b\n"                     // 5
        "\n"                              // 6
        "[[tasks]]\n"                     // 7
        "  glob = \"b.md\"\n"             // 8
        "  kind = \"bug\"\n"              // 9
        "\n"                              // 10
        "[[ tasks ]]\n"                   // 11
        "glob = \"c.md\"\n";              // 12
    runCases({
        {"remove a middle table with its trailing lines",
         [](QStringView t) { return ConfigEditor::removeTask(2, QString("a.md"), t); }, text,
         "ignore = [\"a\"]\n\n[[tasks]]\n  glob = \"b.md\"\n  kind = \"bug\"\n\n[[ tasks ]]\nglob "
         "= \"c.md\"\n"},
        {"wrong glob",
         [](QStringView t) { return ConfigEditor::removeTask(2, QString("b.md"), t); }, text, "",
         kChanged},
        {"not a header",
         [](QStringView t) { return ConfigEditor::removeTask(3, QString("a.md"), t); }, text, "",
         kChanged},
        {"spaces inside the header",
         [](QStringView t) { return ConfigEditor::removeTask(11, QString("c.md"), t); }, text, "",
         kChanged},
        {"out of range",
         [](QStringView t) { return ConfigEditor::removeTask(40, std::nullopt, t); }, text, "",
         kChanged},
        {"remove the last table and the blank line before it",
         [](QStringView t) { return ConfigEditor::removeTask(2, QString("g"), t); },
         "a = 1\n\n[[tasks]]\nglob = \"g\"\n# end\n", "a = 1\n"},
        {"remove a table without glob",
         [](QStringView t) { return ConfigEditor::removeTask(0, std::nullopt, t); },
         "[[tasks]]\nshape = \"plan\"\n", ""},
        {"replace a shape line, keeping indentation and comment",
         [](QStringView t) {
             // Only the value is meant to change: the two spaces in front, the comment and the
             // CRLF stay, while the gap before the comment becomes a single space.
             return ConfigEditor::setShape(TaskShape::plan, 2, QString("a.md"), t);
         },
         "a = 1\n\n[[tasks]]\nglob = \"a.md\"\n  shape = \"x\"   # fix\r\n",
         "a = 1\n\n[[tasks]]\nglob = \"a.md\"\n  shape = \"plan\" # fix\r\n"},
        {"insert a shape after the glob line",
         [](QStringView t) {
             return ConfigEditor::setShape(TaskShape::checkboxList, 7, QString("b.md"), t);
         },
         text,
         QString(text).replace("  glob = \"b.md\"\n",
                               "  glob = \"b.md\"\n  shape = \"checkbox-list\"\n")},
        {"insert after the header without glob, at an unterminated end",
         [](QStringView t) {
             // Without a glob the new line goes right below the header. The header had no line
             // break and gets one; the new last line then ends without one, as the file did
             // before.
             return ConfigEditor::setShape(TaskShape::taggedLines, 0, std::nullopt, t);
         },
         "[[tasks]]", "[[tasks]]\nshape = \"tagged-lines\""},
        {"set shape on a changed table",
         [](QStringView t) { return ConfigEditor::setShape(TaskShape::plan, 7, QString("x"), t); },
         text, "", kChanged},
    });

    // The unterminated line is ended first, then a blank line separates it from the new table.
    EXPECT_EQ(ConfigEditor::addTask("*.todo", TaskShape::plan, ItemKind::todo, u"a = 1").value(),
              "a = 1\n\n[[tasks]]\nglob = \"*.todo\"\nshape = \"plan\"\nkind = \"todo\"\n");
    // A last line holding just spaces already counts as the separating blank line, so no second
    // one is added. The table takes over the CRLF endings.
    EXPECT_EQ(
        ConfigEditor::addTask("g", TaskShape::plan, ItemKind::idea, u"a = 1\r\n  \r\n").value(),
        "a = 1\r\n  \r\n[[tasks]]\r\nglob = \"g\"\r\nshape = \"plan\"\r\nkind = \"idea\"\r\n");
    EXPECT_EQ(ConfigEditor::addTask("g", TaskShape::plan, ItemKind::idea, u"").value(),
              ConfigEditor::newFile("g", TaskShape::plan, ItemKind::idea));

    // A shape chosen for a faulty table mends it.
    const QString faulty = "[[tasks]]\nglob = \"a.md\"\nshape = \"pattern\"\n";
    ASSERT_TRUE(RootConfig::parse(faulty).taskEntries[0].needsShape());
    const auto mended = ConfigEditor::setShape(TaskShape::plan, 0, QString("a.md"), faulty);
    ASSERT_TRUE(mended);
    EXPECT_TRUE(RootConfig::parse(*mended).problems.isEmpty());
}

// Files the line edits once took apart differently from the reader. Whatever the editor does,
// the reader's view after a successful edit decides: the list holds what the edit promised,
// and every other setting stays. Where the editor cannot get there it refuses and the file
// stays as it was.
TEST(ConfigEditor, EditsAreWhatTheReaderSees)
{
    // Judged by the reader's view and not by exact text, so a case says what the list must hold
    // without fixing how the edit is laid out.
    struct Case {
        const char* name;
        QString before;
        std::function<ConfigEditor::Result(QStringView)> edit;
        QStringList expected;  // the reader's ignore list after the edit
        bool refused = false;  // refused with "Couldn't read ignore."
    };
    // When a key is set twice, the reader takes the later array, so the edit has to go there: with
    // ["a"] and then ["b"], adding c must read as b, c. A string for the key doesn't displace an
    // array, whichever comes first. An empty header returns to the top level, so a key after it
    // counts again.
    const std::vector<Case> cases = {
        {"key set twice, add", "ignore = [\"a\"]\nignore = [\"b\"]\n", adding({"c"}), {"b", "c"}},
        {"key set twice, remove", "ignore = [\"a\"]\nignore = [\"b\"]\n", removing({"b"}), {}},
        {"key set twice, replace",
         "ignore = [\"a\"]\nignore = [\n  \"b\",\n]\n",
         replacing("b", "d"),
         {"d"}},
        {"key set twice, the first over several lines",
         "ignore = [\n  \"a\",\n]\nignore = []\n",
         adding({"c"}),
         {"c"}},
        {"an array after a string",
         "ignore = \"s\"\nignore = [\"a\"]\n",
         adding({"c"}),
         {"a", "c"}},
        {"a string after an array", "ignore = [\"a\"]\nignore = \"s\"\n", removing({"a"}), {}},
        {"key after an empty header", "[x]\n[]\nignore = [\"a\"]\n", adding({"c"}), {"a", "c"}},
        {"key after an empty header, remove",
         "[x]\nignore = [\"q\"]\n[ ]\nignore = [\"a\", \"b\"]\n",
         removing({"a"}),
         {"b"}},
        {"key in a table and again after an empty header",
         "ignore = [\"a\"]\n[x]\nignore = [\"q\"]\n[]\nignore = [\"b\"]\n",
         adding({"c"}),
         {"b", "c"}},
        {"other key with a nested array", "other = [\n  [\"x\"],\n]\n", adding({"c"}), {"c"}},
        {"extra bracket", "ignore = [\"a\"]]\n", adding({"c"}), {"a"}, true},
        {"text after the array", "ignore = [\"a\"] \"b\"\n", adding({"c"}), {"a"}, true},
        {"unclosed array swallows the rest", "ignore = [\n\"a\",\n", adding({"c"}), {}, true},
        {"unclosed array before the key",
         "other = [\n\"a\",\nignore = [\"b\"]\n",
         adding({"c"}),
         {},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RootConfig before = RootConfig::parse(c.before);
        const ConfigEditor::Result result = c.edit(c.before);
        if (c.refused) {
            // The message is evaluated only when the assertion fails, which is when the result
            // holds a text; dereferencing it is valid there.
            ASSERT_FALSE(result) << result->toStdString();
            EXPECT_EQ(result.error(), ConfigEditError::unreadable("ignore"));
            continue;
        }
        ASSERT_TRUE(result) << sentence(result).toStdString();
        RootConfig after = RootConfig::parse(*result);
        EXPECT_EQ(after.ignore, c.expected) << result->toStdString();
        // Putting the old list back evens out the one field that was meant to differ, so the
        // comparison of the whole config covers every other setting.
        after.ignore = before.ignore;
        EXPECT_EQ(after, before) << result->toStdString();
    }
    // `follow =+ [...]` is no array for the reader: the key is there but cannot be read.
    EXPECT_EQ(ConfigEditor::add({"x"}, "follow", u"follow =+ [\"a\"]\n").error(),
              ConfigEditError::unreadable("follow"));
}

// Task tables are added, reshaped and removed only where the reader sees exactly that change.
TEST(ConfigEditor, TableEditsAreWhatTheReaderSees)
{
    // An array left open at the end takes in every line after it: a table added there would
    // read as nothing.
    const QString open = "ignore = [\n  \"a\",\n";
    const auto added = ConfigEditor::addTask("*.md", TaskShape::plan, ItemKind::todo, open);
    ASSERT_FALSE(added);
    EXPECT_EQ(added.error(), ConfigEditError::unreadable("ignore"));
    // The refusal names the key whose array is open, here x inside the table, and not the table
    // that was to be added.
    EXPECT_EQ(ConfigEditor::addTask("g", TaskShape::plan, ItemKind::idea, u"[[tasks]]\nx = [")
                  .error()
                  .sentence(),
              "Couldn't read x.");

    // An array in the first table runs past the next header, which the editor takes for the
    // table's end: removing the first table would show the reader the second.
    const QString swallowing = "[[tasks]]\nglob = \"a\"\nx = [\n[[tasks]]\nglob = \"b\"\n]\n";
    // Confirms the premise: the second header and its glob lie inside the array x, so the reader
    // counts one table.
    ASSERT_EQ(RootConfig::parse(swallowing).taskEntries.size(), 1u);
    EXPECT_EQ(ConfigEditor::removeTask(0, QString("a"), swallowing).error(),
              ConfigEditError::unreadable("tasks"));
    // Its shape can still be set: the reader then sees that one table with the shape.
    const auto shaped = ConfigEditor::setShape(TaskShape::plan, 0, QString("a"), swallowing);
    ASSERT_TRUE(shaped) << sentence(shaped).toStdString();
    const RootConfig read = RootConfig::parse(*shaped);
    ASSERT_EQ(read.taskEntries.size(), 1u);
    EXPECT_EQ(read.taskEntries[0].shape, "plan");

    // A "[tasks]" header adds keys to the latest table: the shape written there is the one the
    // reader takes, so that is the line that changes.
    const QString continued = "[[tasks]]\nglob = \"a\"\nshape = \"x\"\n[tasks]\nshape = \"y\"\n";
    const auto reshaped = ConfigEditor::setShape(TaskShape::plan, 0, QString("a"), continued);
    ASSERT_TRUE(reshaped) << sentence(reshaped).toStdString();
    // The first shape line keeps its "x". Changing that one would have no effect on the reading,
    // because the later line overrides it.
    EXPECT_EQ(*reshaped, "[[tasks]]\nglob = \"a\"\nshape = \"x\"\n[tasks]\nshape = \"plan\"\n");
}

namespace {

// Lines of generated settings files. The well-formed ones close every array they open and set
// keys twice, in tables and after "[]" headers; the others are lines the editor may have to
// refuse.
const QStringList kWellFormed = {
    "ignore = [\"a\"]",
    "ignore = [\"b\", \"c\"]",
    "ignore = [\n\"d\",\n]",
    "ignore = [\n  \"a\", # first\n  'e'\n]",
    "follow = [\"f\"]",
    "follow = []",
    "[[tasks]]",
    "glob = \"*.md\"",
    "shape = \"plan\"",
    "[]",
    "[other]",
    "[tasks]",
    "# comment",
    "",
    "other = [\n  [\"x\"],\n]",
    "promote = [\"p\"] # c",
    "x = 1",
};
// Fragments that can leave an array open or a bracket over. By chance they can also fit together,
// as "ignore = [", "\"d\"," and "]" do, so a text containing them may be edited or refused.
const QStringList kOdd = {
    "ignore = \"s\"", "ignore = [",        "\"d\",",          "]", "other = [",
    "  [\"x\"],",     "ignore = [\"a\"]]", "ignore = [\"e\"",
};

// The file's reading, line indexes of the task tables left out.
auto reading(const RootConfig& config)
{
    // Plain tuples bring their own comparison. The optionals keep a key that is absent apart from
    // one set to an empty string.
    std::vector<std::tuple<std::optional<QString>, std::optional<QString>, std::optional<QString>,
                           std::optional<QString>, std::optional<QString>>>
        tables;
    for (const RootConfig::TaskEntry& entry : config.taskEntries)
        tables.emplace_back(entry.glob, entry.shape, entry.kind, entry.pattern, entry.problem);
    // The config's problem list is left out because its messages carry the table's number, which
    // shifts when an earlier table is removed. Each entry's own problem, which has no number, is
    // compared instead.
    return std::tuple(config.ignore, config.promote, config.blogs, config.follow, config.notSites,
                      config.editor, tables);
}

}  // namespace

// Generated settings texts (keys twice, headers, comments, nested and open arrays, tables):
// after every successful edit the reader sees exactly the promised change; on files that close
// every array, every edit succeeds.
TEST(ConfigEditor, GeneratedFilesReadBackAsEdited)
{
    // A fixed seed makes every run produce the same texts, so a failure can be repeated.
    uint32_t state = 12345;
    // A linear congruential generator. The unsigned arithmetic wraps by definition, and the result
    // is taken from the upper 16 bits because the low bits of such a generator repeat after short
    // periods. n must not be zero.
    const auto next = [&state](uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    int succeeded = 0;
    for (int round = 0; round < 4000; ++round) {
        // Even rounds draw from the well-formed lines alone, which is what allows a refusal to be
        // treated as a failure there.
        const bool wellFormed = round % 2 == 0;
        QStringList lines;
        const uint32_t count = 1 + next(8);
        for (uint32_t i = 0; i < count; ++i) {
            // Odd rounds draw from both lists as if they were joined: with 17 well-formed lines
            // and 8 odd ones, a pick of 20 is kOdd[3], the lone closing bracket.
            const uint32_t pick = next(kWellFormed.size() + (wellFormed ? 0 : kOdd.size()));
            lines << (pick < uint32_t(kWellFormed.size()) ? kWellFormed[pick]
                                                          : kOdd[pick - kWellFormed.size()]);
        }
        const QString text = lines.join(u'\n') + (next(2) ? "\n" : "");
        SCOPED_TRACE(text.toStdString());
        const RootConfig before = RootConfig::parse(text);
        RootConfig expected = before;
        // Starts as a refusal, since a default-constructed result would hold an empty text and
        // pass for a successful edit.
        ConfigEditor::Result result = std::unexpected(ConfigEditError::nothingToChange());
        const uint32_t operation = next(5);
        // "z" occurs in no generated line and "p" only under promote. Both are therefore new to
        // the edited list, and a removal of "p" must not reach into the other key.
        const QString value = QStringList{"a", "b", "d", "z", "p"}[next(5)];
        const QString key = next(3) == 0 ? "follow" : "ignore";
        // Refers into the expected config, so the changes made to the list below update the model
        // that is compared at the end.
        QStringList& list = key == "follow" ? expected.follow : expected.ignore;
        bool changes = true;  // whether the edit has something to do
        if (operation == 0) {
            // Has to be worked out before the value is appended to the model, after which the list
            // would contain it in any case.
            changes = !list.contains(value);
            result = ConfigEditor::add({value}, key, text);
            list << value;
        } else if (operation == 1) {
            changes = list.contains(value);
            result = ConfigEditor::remove({value}, key, text);
            list.removeAll(value);
        } else if (operation == 2) {
            result = ConfigEditor::addTask(value, TaskShape::plan, ItemKind::bug, text);
            // The expected entry comes from reading a new file with the same table. Its line index
            // differs from the one in the edited text, but reading() leaves that out.
            expected.taskEntries.push_back(
                RootConfig::parse(ConfigEditor::newFile(value, TaskShape::plan, ItemKind::bug))
                    .taskEntries.front());
        } else {
            changes = !before.taskEntries.empty();
            // Without a table there is nothing to remove or reshape, and next() below would divide
            // by zero.
            if (!changes) continue;
            const auto at = next(before.taskEntries.size());
            const RootConfig::TaskEntry& entry = before.taskEntries[at];
            if (operation == 3) {
                result = ConfigEditor::removeTask(entry.line, entry.glob, text);
                expected.taskEntries.erase(expected.taskEntries.begin() + at);
            } else {
                result =
                    ConfigEditor::setShape(TaskShape::taggedLines, entry.line, entry.glob, text);
                RootConfig::TaskEntry& changed = expected.taskEntries[at];
                // A valid shape clears the problem only where the shape was the problem. A table
                // without a glob, for instance, keeps its complaint.
                if (changed.needsShape()) changed.problem.reset();
                changed.shape = QStringLiteral("tagged-lines");
            }
        }
        if (!result) {
            // A file that closes every array is always edited; a header the reader accepts but
            // the editor cannot find ("[[ tasks ]]") is not generated.
            if (wellFormed && changes)
                ADD_FAILURE() << "refused: " << result.error().sentence().toStdString();
            // Other refusals are acceptable: either there was nothing to change, or an odd line
            // made the text unreadable for the edit.
            continue;
        }
        ++succeeded;
        // An edit with nothing to do has to be refused, so a success here is a failure even if the
        // text came back unchanged.
        ASSERT_TRUE(changes);
        const RootConfig after = RootConfig::parse(*result);
        ASSERT_EQ(reading(after), reading(expected)) << "\n---\n" << result->toStdString();
    }
    // Keeps the test from passing by refusing: refusals in odd rounds are skipped silently, so a
    // minimum number of edits must have gone through all the checks.
    EXPECT_GT(succeeded, 1500);
}

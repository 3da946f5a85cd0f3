#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/LinePattern.h"
#include "Parsers/TaskFormat.h"
#include "Text/TextFile.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// The document of the bytes against the MarkdownDocument of their decoded text: the same lines,
// each with the same text, region, heading, list item and tags, and the same front matter.
void expectSameLines(const QByteArray& bytes)
{
    SCOPED_TRACE(bytes.left(80).toStdString());
    const auto decoded = TextFile::decode(bytes);
    ASSERT_TRUE(decoded.has_value());
    const MarkdownDocument expected(decoded->text);
    const auto document = Utf8Document::read(bytes);
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->count(), expected.count());
    EXPECT_EQ(document->frontMatterRange(), expected.frontMatterRange());
    qsizetype at = 0;
    for (const MarkdownLine& line : document->lines()) {
        EXPECT_EQ(line, expected[at]) << "line " << at;
        ++at;
    }
    EXPECT_EQ(at, expected.count());
}

}  // namespace

TEST(Utf8Document, GivesTheLinesOfTheDecodedText)
{
    const char* const texts[] = {
        "",
        "\n",
        "\r\n\r\n",
        "one",
        "one\n",
        "one\r\ntwo\rthree\n\nfour\r",
        "\r\r\n\n\r",
        "\xEF\xBB\xBF# Title\n",
        "\xEF\xBB\xBF\xEF\xBB\xBF# Title\n\xEF\xBB\xBFnext #todo\n",
        "---\ntitle: A #focus\n...\n# Head #p1\n",
        "+++\ntitle = \"x\"\n+++\nbody\n",
        "---\nunclosed: yes\n- [ ] not front matter #todo\n",
        "```\n- [ ] code #todo\n```\n~~~~\n```\n~~~~\n- [x] body #done\n",
        "## Heading ##\n  - [ ] item #p2 #snooze:2026-04-01\n1. [?] other\n\t* [x] tab\n",
        "#tag only\n**Bold** #idea\n- \xF0\x9F\x98\x80 [ ] emoji #todo\n",
        "## \xD0\x97\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB8 #\xD1\x82\xD0\xB5\xD0\xB3\n"
        "- [ ] \xD0\xB7\xD0\xB0\xD0\xB4\xD0\xB0\xD1\x87\xD0\xB0 #todo\r\n",
        "\xE2\x80\xA8 a line separator stays inside\n\xC2\x85 and so does a NEL\n",
    };
    for (const char* text : texts) expectSameLines(QByteArray(text));
}

// Bytes a UTF-8 decode refuses, and UTF-16 text, are not read: the caller decodes those.
TEST(Utf8Document, ReadsOnlyWhatDecodesAsUtf8)
{
    const QByteArray refused[] = {
        QByteArray("a\xFF b\n"),
        QByteArray("cut \xE2\x82"),
        QByteArray("cut \xE2\x82\nnext\n"),
        QByteArray("\xED\xA0\x80 a surrogate\n"),
        QByteArray("\xC0\xAF overlong\n"),
        QByteArray("a\0b\n", 4),
        QByteArray("\xFF\xFE#\0 \0", 6),
        QByteArray("\xFE\xFF\0#\0 ", 6),
    };
    for (const QByteArray& bytes : refused) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_FALSE(Utf8Document::read(bytes).has_value());
        const auto decoded = TextFile::decode(bytes);
        EXPECT_TRUE(!decoded || decoded->encoding != TextFile::Encoding::utf8);
    }
}

// Every fixture, read under its own name and under the name of each built-in task file and with
// a line pattern (so every reader runs over it), gives exactly what the read of its decoded text
// gives: items with their anchors and tags, headings, front matter, plan and facts.
TEST(Utf8Document, EveryFixtureParsesAsItsDecodedTextUnderEveryReader)
{
    const QString root = support::fixturePath(u"");
    const TaskFormat pattern(Glob(QStringLiteral("**")),
                             *LinePattern::make(QStringLiteral("^- \\[(?<done>.)\\] (?<text>.+)$")),
                             ItemKind::idea);
    QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        const auto decoded = TextFile::decode(bytes);
        const auto document = Utf8Document::read(bytes);
        if (!decoded || decoded->encoding != TextFile::Encoding::utf8) {
            EXPECT_FALSE(document.has_value()) << file.toStdString();
            continue;
        }
        ASSERT_TRUE(document.has_value()) << file.toStdString();
        const MarkdownDocument expected(decoded->text);
        const QString own = QDir(root).relativeFilePath(file);
        for (const QString& path :
             {own, QStringLiteral("PLAN.md"), QStringLiteral("BUGS.md"), QStringLiteral("TODO.md"),
              QStringLiteral("IDEAS.md"), QStringLiteral("TESTS.md")}) {
            SCOPED_TRACE((own + QStringLiteral(" as ") + path).toStdString());
            const TaskFormat format = TaskFormat::resolve(path, {}, {});
            EXPECT_EQ(DocumentParser::parse(*document, path, format),
                      DocumentParser::parse(expected, path, format));
        }
        EXPECT_EQ(DocumentParser::parse(*document, own, pattern),
                  DocumentParser::parse(expected, own, pattern));
        ++count;
    }
    EXPECT_GT(count, 20);
}

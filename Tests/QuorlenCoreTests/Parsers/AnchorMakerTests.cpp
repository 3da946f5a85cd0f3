/*
 * Compares the anchors that `AnchorMaker` caches with those computed directly by `Anchor` and
 * `ItemText`, for every line of four built-in texts and of the files under the `readers` fixtures.
 * A cache that mixes up lines would show as a difference here.
 */
#include "Markdown/ItemText.h"
#include "Parsers/AnchorMaker.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

// The cached anchors must be exactly what the shared anchor rules give, line for line.
TEST(AnchorMaker, AgreesWithTheSharedAnchorRules)
{
    // These cover an empty text, blank lines, front matter, tags, struck text, code and a block
    // id.
    std::vector<QString> texts = {
        "",
        "one line",
        "\n\n  \t\n",
        "---\ntitle: x\n---\n\n# Head #p1\n\n- [ ] a #todo\n   \n- ~~b~~ @2025-01-01\n```\ncode "
        "#x\n```\nlast ^block-1",
    };
    QDirIterator it(fixturePath(u"readers"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        texts.push_back(QString::fromUtf8(file.readAll()));
    }
    for (const QString& text : texts) {
        const MarkdownDocument document(text);
        AnchorMaker maker(document, "p.md");
        // Backwards first, so the cache fills in an order unlike a reader's.
        for (qsizetype i = document.count() - 1; i >= 0; --i) {
            SCOPED_TRACE(document[i].text.toStdString());
            EXPECT_EQ(maker.neighbourHash(i), Anchor::neighbourHash(document, i));
            EXPECT_EQ(maker.normalized(i), ItemText::normalized(document[i].content()));
            // Built after the two calls above, so it has to agree with values already asked for on
            // the same line. The section is passed through as given.
            const Anchor anchor = maker.anchor(i, QString("S"));
            EXPECT_EQ(anchor, (Anchor{"p.md", ItemText::normalized(document[i].content()),
                                      QString("S"), Anchor::neighbourHash(document, i)}));
        }
    }
}

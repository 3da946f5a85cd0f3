/*
 * Checks what a clicked link leads to: opening it, the editor, or a question first. The fixture
 * builds a real folder tree with one allowed folder, because the decision for file links depends
 * on where a path really ends up on disk. decide is tested as a pure choice, then follow with
 * handlers that record which of them was called.
 */
#include "Rows/LinkPolicy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using Action = LinkPolicy::Action;

namespace {

class LinkPolicyTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here also skips the test body, so no test runs on a half-built tree.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("notes/sub")));
        // This name begins with that of the allowed folder, so comparing paths as plain text,
        // without the separator, would wrongly take it in.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("notes-other")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("outside")));
        // The link lies inside the allowed folder but points out of it, so it only shows as
        // outside once links are resolved.
        ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("outside")),
                                m_dir.filePath(QStringLiteral("notes/escape"))));
        m_folders = {m_dir.filePath(QStringLiteral("notes"))};
    }

    QUrl file(const QString& relative) const
    {
        // The path is joined as it stands, so ".." stays in the URL for the policy to deal with.
        return QUrl::fromLocalFile(m_dir.path() + u'/' + relative);
    }

    QTemporaryDir m_dir;
    QStringList m_folders;
};

TEST_F(LinkPolicyTest, decidesByScheme)
{
    struct Case {
        QUrl url;
        Action action;
    };
    // None of the linked files exists, only their folders, so the decision can't rest on the file
    // being there. QUrl lowercases the scheme, which is why HTTPS counts as https. A desktop entry
    // goes to the editor like a note, so it isn't launched. A file URL with a host is asked about
    // even when its path looks familiar.
    const Case cases[] = {
        {QUrl(QStringLiteral("http://example.org/a")), Action::open},
        {QUrl(QStringLiteral("HTTPS://example.org/a")), Action::open},
        {QUrl(QStringLiteral("mailto:me@example.org")), Action::open},
        {file(QStringLiteral("notes/sub/plan.md")), Action::editor},
        {file(QStringLiteral("notes/not-yet-written.md")), Action::editor},
        {file(QStringLiteral("outside/plan.md")), Action::ask},
        {file(QStringLiteral("notes-other/plan.md")), Action::ask},       // a longer name
        {file(QStringLiteral("notes/../outside/plan.md")), Action::ask},  // climbs out
        {file(QStringLiteral("notes/escape/plan.md")), Action::ask},      // a link out
        {file(QStringLiteral("notes/app.desktop")), Action::editor},
        {QUrl(QStringLiteral("file://otherhost/notes/plan.md")), Action::ask},
        {QUrl(QStringLiteral("foo:bar")), Action::ask},
        {QUrl(QStringLiteral("javascript:alert(1)")), Action::ask},
        {QUrl(QStringLiteral("notes/plan.md")), Action::ask},  // no scheme at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkPolicy::decide(c.url, m_folders), c.action) << c.url.toString().toStdString();
}

TEST_F(LinkPolicyTest, followsTheDecisionAndOpensAnAskedLinkOnlyAfterAYes)
{
    QList<QUrl> opened;
    QList<QUrl> edited;
    QList<QUrl> asked;
    bool answer = false;
    // The handlers are given by position: open, edit, ask. The last gets a callback, and calling
    // it is the only way on for an asked link.
    const LinkPolicy::Handlers handlers{
        [&](const QUrl& url) { opened.append(url); },
        [&](const QUrl& url) { edited.append(url); },
        [&](const QUrl& url, const std::function<void()>& yes) {
            asked.append(url);
            if (answer) yes();
        },
    };
    const QUrl web(QStringLiteral("https://example.org"));
    const QUrl inside = file(QStringLiteral("notes/plan.md"));
    const QUrl outside = file(QStringLiteral("outside/plan.md"));
    const QUrl foo(QStringLiteral("foo:bar"));

    LinkPolicy::follow(web, m_folders, handlers);
    LinkPolicy::follow(inside, m_folders, handlers);
    LinkPolicy::follow(outside, m_folders, handlers);
    LinkPolicy::follow(foo, m_folders, handlers);
    EXPECT_EQ(opened, QList<QUrl>{web});
    EXPECT_EQ(edited, QList<QUrl>{inside});
    // Both links were asked about, yet neither was opened, since the answer was still no.
    EXPECT_EQ(asked, (QList<QUrl>{outside, foo}));

    answer = true;
    LinkPolicy::follow(foo, m_folders, handlers);
    // A yes sends the link to the open handler, and only this one: the earlier refused questions
    // are not taken up again.
    EXPECT_EQ(opened, (QList<QUrl>{web, foo}));
}

}  // namespace

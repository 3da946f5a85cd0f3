/*
 * Checks the About view through its buttons and labels, with a Facts value supplying what it shows
 * and stepped timers deciding when "Copied" ends. Command-line arguments and a changelog file are
 * first turned into facts by static functions, then a view is built from them. Outgoing links are
 * caught by a URL handler.
 */
#include "Welcome/AboutView.h"

#include "Panel/SteppedTimers.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {
namespace {

// Leaves whatsNew unset and the acknowledgements at their default, so each test adds only what it
// needs.
AboutView::Facts version23()
{
    AboutView::Facts facts;
    facts.version = u"2.3"_s;
    facts.build = u"230"_s;
    return facts;
}

// Catches the links the view opens, so no browser starts.
class LinkCatcher final : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

TEST(AboutViewTest, VersionButtonCopiesAndSaysCopiedForATime)
{
    support::SteppedTimers timers;
    AboutView view(version23(), timers);
    EXPECT_EQ(view.versionButton()->text(), u"Version 2.3 (230)"_s);
    QTest::mouseClick(view.versionButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), u"2.3 (230)"_s);
    EXPECT_EQ(view.versionButton()->text(), u"Copied"_s);
    // 1199 ms is one short of the limit; the next millisecond makes 1200 and brings the version
    // back.
    timers.advance(1199ms);
    EXPECT_EQ(view.versionButton()->text(), u"Copied"_s);
    timers.advance(1ms);
    EXPECT_EQ(view.versionButton()->text(), u"Version 2.3 (230)"_s);
}

TEST(AboutViewTest, AcknowledgementsFollowTheCommandLine)
{
    support::SteppedTimers timers;
    AboutView::Facts facts = version23();
    facts.acknowledgementsOpen =
        AboutView::facts({u"quorlen"_s, u"--acknowledgements"_s}).acknowledgementsOpen;
    AboutView view(facts, timers);
    // The view is never shown, so isVisible() would be false either way; isHidden() tells whether
    // the list itself was hidden.
    EXPECT_FALSE(view.acknowledgementsList()->isHidden());
    EXPECT_EQ(view.acknowledgementsButton()->toolTip(), u"Hide the acknowledgements"_s);
    // Every acknowledgement takes two labels, so 5 entries would make 10.
    EXPECT_EQ(view.acknowledgementsList()->findChildren<QLabel*>().size(),
              qsizetype(2 * AboutView::acknowledgements().size()));
    QTest::mouseClick(view.acknowledgementsButton(), Qt::LeftButton);
    EXPECT_TRUE(view.acknowledgementsList()->isHidden());
    EXPECT_EQ(view.acknowledgementsButton()->toolTip(),
              u"Show the software Quorlen is built with"_s);
    EXPECT_FALSE(AboutView::facts({u"quorlen"_s}).acknowledgementsOpen);
}

TEST(AboutViewTest, RecentlyAddedFromTheChangelog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"CHANGELOG.md"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The debug logging entry is left out, which leaves two from 2.3. Entries from 2.2 then fill
    // the box up to four, so "Five." is cut.
    file.write(
        "# Changelog\n\n## 2.3\n\n### Added\n- Debug logging for support.\n- One.\n- Two.\n"
        "\n## 2.2\n\n### Added\n- Three.\n- Four.\n- Five.\n");
    // Closing flushes the text to disk before readWhatsNew() opens the same path.
    file.close();
    const auto entry = AboutView::readWhatsNew(path);
    ASSERT_TRUE(entry);
    AboutView::Facts facts = version23();
    facts.whatsNew = entry;
    support::SteppedTimers timers;
    AboutView view(facts, timers);
    ASSERT_NE(view.whatsNewBox(), nullptr);
    QStringList shown;
    for (auto* label : view.whatsNewBox()->findChildren<QLabel*>()) shown << label->text();
    EXPECT_EQ(shown, (QStringList{u"Recently added"_s, u"•  One."_s, u"•  Two."_s, u"•  Three."_s,
                                  u"•  Four."_s}));

    // A missing file gives an empty result, and facts without an entry build no box at all.
    EXPECT_FALSE(AboutView::readWhatsNew(dir.filePath(u"none.md"_s)));
    AboutView without(version23(), timers);
    EXPECT_EQ(without.whatsNewBox(), nullptr);
    // The build's own changelog ships as a resource.
    EXPECT_TRUE(AboutView::readWhatsNew(u":/CHANGELOG.md"_s));
}

TEST(AboutViewTest, LinksOpenThroughTheDesktop)
{
    LinkCatcher catcher;
    // The slot is named by a string and found through the meta-object, so open() must stay a slot
    // of a Q_OBJECT class.
    QDesktopServices::setUrlHandler(u"https"_s, &catcher, "open");
    support::SteppedTimers timers;
    AboutView view(version23(), timers);
    // Looked up by object name, so renaming that object breaks this test even if the visible text
    // stays.
    auto* changelog = view.findChild<QPushButton*>(u"Changelog"_s);
    ASSERT_NE(changelog, nullptr);
    QTest::mouseClick(changelog, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(u"https"_s);
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened[0].path(), u"/changelog/"_s);
}

}  // namespace
}  // namespace quorlen

#include "AboutViewTests.moc"

/*
 * Drives the integrations pane as a user would, against a temporary home folder in which each test
 * lays out editor extensions and plugin lists. The fixture points the pane at that home, shows it
 * and waits for its first reading, so whatever a test wants found at once must be on disk before
 * show() is called. Tests then look rows up by title, read the status word and click buttons.
 * Addresses the pane opens land in a list instead of the system, and time moves only when a test
 * advances the stepped timers. The last test needs no window: it checks the vault counting as a
 * plain table.
 */
#include "../Panel/SteppedTimers.h"
#include "../Tasks/ControllerFixture.h"

#include "Settings/BuildFacts.h"
#include "Settings/IntegrationsSettings.h"
#include "Settings/SettingsRow.h"
#include "Settings/StatusDot.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// Catches the addresses the pane hands to the system, so no test opens anything.
class Opened final : public QObject {
    Q_OBJECT
public:
    // QDesktopServices finds the receiver by the name "take", so that method has to stay a slot
    // with this spelling and the class needs Q_OBJECT.
    Opened()
    {
        for (const QString& scheme : {u"https"_s, u"mailto"_s})
            QDesktopServices::setUrlHandler(scheme, this, "take");
    }
    // Handlers are registered for the whole process; leaving them in place would have later tests
    // call into a destroyed object.
    ~Opened() override
    {
        for (const QString& scheme : {u"https"_s, u"mailto"_s})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

public slots:
    void take(const QUrl& url) { urls << url; }
};

class IntegrationsPaneTest : public support::ControllerTest {
protected:
    // The paths and the sandbox flag are set before the pane is shown, and the wait ends once
    // facts() holds a value. Without that wait the rows could still be read in their state before
    // the first look at the disk.
    IntegrationsSettings& show()
    {
        pane = std::make_unique<IntegrationsSettings>(*library, timers);
        pane->home = home.path();
        pane->downloads = home.filePath(u"Downloads"_s);
        pane->sandboxed = false;
        pane->resize(700, 900);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->facts().has_value(); }));
        return *pane;
    }

    SettingsRow* row(const QString& title) const { return pane->findChild<SettingsRow*>(title); }
    // Reads the status the way assistive technologies do. A row whose aside is some other widget
    // gives an empty string, while a title without a row is not handled, so it must match exactly.
    QString word(const QString& title) const
    {
        auto* dot = qobject_cast<StatusDot*>(row(title)->aside());
        return dot ? dot->accessibleName() : QString();
    }
    // Skips buttons that were explicitly hidden, so a null result means the row does not offer
    // that action now. isHidden() rather than isVisible() keeps the answer independent of whether
    // the window is on screen.
    QPushButton* button(const QString& title, const QString& text) const
    {
        for (QPushButton* each : row(title)->findChildren<QPushButton*>())
            if (each->text() == text && !each->isHidden()) return each;
        return nullptr;
    }

    // Members are destroyed in reverse order, so the pane goes before the timers it was given and
    // before the home folder it reads.
    QTemporaryDir home;
    support::SteppedTimers timers;
    std::unique_ptr<IntegrationsSettings> pane;
    Opened opened;
};

TEST_F(IntegrationsPaneTest, RowsShowWhatIsInstalledAndOfferWhatFits)
{
    // The folder name alone carries the extension's identity and version; an empty folder is
    // enough to count as installed.
    QDir().mkpath(home.filePath(u".vscode/extensions/quorlen.quorlen-0.11.1"_s));
    show();
    EXPECT_EQ(word(u"Quorlen for Obsidian"_s), u"Not installed"_s);
    ASSERT_NE(button(u"Quorlen for Obsidian"_s, u"Get Plugin…"_s), nullptr);
    EXPECT_EQ(word(u"Quorlen for VS Code"_s), u"On"_s);
    EXPECT_EQ(row(u"Quorlen for VS Code"_s)->aside()->toolTip(), u"VS Code"_s);
    QPushButton* learn = button(u"Quorlen for VS Code"_s, u"Learn More…"_s);
    ASSERT_NE(learn, nullptr);
    EXPECT_EQ(learn->toolTip(), u"Open the Quorlen for VS Code page"_s);
    QTest::mouseClick(learn, Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].path(), u"/help/vscode/"_s);

    // An older copy in a second editor shows once the pane looks again.
    QDir().mkpath(home.filePath(u".cursor/extensions/quorlen.quorlen-0.10.9"_s));
    // The second editor appeared after the first reading, so the test asks for a new one and polls
    // until the word changes.
    pane->refresh();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return word(u"Quorlen for VS Code"_s) == u"Update available"_s; }));
    EXPECT_EQ(row(u"Quorlen for VS Code"_s)->aside()->toolTip(),
              u"VS Code and Cursor; Cursor needs the update"_s);
    EXPECT_NE(button(u"Quorlen for VS Code"_s, u"Update…"_s), nullptr);
    EXPECT_EQ(word(u"Quorlen for Claude Code"_s), u"Not installed"_s);
}

TEST_F(IntegrationsPaneTest, CopyingTheStepsLeavesThreeLinesAndReadsCopiedForAWhile)
{
    show();
    QPushButton* copy = button(u"Quorlen for Claude Code"_s, u"Copy Install Steps"_s);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(button(u"Quorlen for Claude Code"_s, u"Download…"_s), nullptr);
    QTest::mouseClick(copy, Qt::LeftButton);
    const QString text = QGuiApplication::clipboard()->text();
    EXPECT_EQ(text, ClaudeCodePlugin::steps(false, home.filePath(u"Downloads"_s)));
    EXPECT_EQ(text.count(u'\n'), 2);
    EXPECT_EQ(copy->text(), u"Copied"_s);
    // The label holds for 1500 ms: at 1499 it still reads Copied, and one more millisecond brings
    // the old text back.
    timers.advance(std::chrono::milliseconds(1499));
    EXPECT_EQ(copy->text(), u"Copied"_s);
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(copy->text(), u"Copy Install Steps"_s);
}

TEST_F(IntegrationsPaneTest, AnOutdatedAgentPluginOffersTheUpdateAndTheMailCarriesTheVersion)
{
    QDir().mkpath(home.filePath(u".claude/plugins"_s));
    QFile list(home.filePath(u".claude/plugins/installed_plugins.json"_s));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // 0.3.0 is behind the 0.3.1 the app knows of, which turns both buttons from install to update.
    // The file is closed before show() so that the pane finds the full text.
    list.write(R"({"plugins":{"quorlen@quorlen":[{"version":"0.3.0"}]}})");
    list.close();
    show();
    EXPECT_EQ(word(u"Quorlen for Claude Code"_s), u"Update available"_s);
    EXPECT_NE(button(u"Quorlen for Claude Code"_s, u"Copy Update Steps"_s), nullptr);
    EXPECT_NE(button(u"Quorlen for Claude Code"_s, u"Update…"_s), nullptr);

    QTest::mouseClick(pane->findChild<QPushButton*>(u"requestIntegration"_s), Qt::LeftButton);
    ASSERT_EQ(opened.urls.size(), 1);
    // The mail address carries its subject and body percent-encoded; they are compared fully
    // decoded, line breaks and dash included.
    const QUrlQuery query(opened.urls[0]);
    EXPECT_EQ(opened.urls[0].scheme(), u"mailto"_s);
    EXPECT_EQ(query.queryItemValue(u"subject"_s, QUrl::FullyDecoded), u"Integration request"_s);
    EXPECT_EQ(query.queryItemValue(u"body"_s, QUrl::FullyDecoded),
              u"\n\n— "_s + BuildFacts::currentVersion());
}

TEST(IntegrationsPluginStatus, CountsTheVaultsWithThePlugin)
{
    using P = Opener::Plugin;
    // A missing plugin leaves its vault out of the count, while an outdated one counts both as a
    // vault and as needing the update. Two that open lines and one outdated thus give "3 vaults; 1
    // needs the update", and the verb turns to "need" when two are behind.
    const std::vector<std::pair<std::vector<P>, IntegrationStatus>> table{
        {{}, {StatusDot::Kind::off, std::nullopt}},
        {{P::missing}, {StatusDot::Kind::off, std::nullopt}},
        {{P::opensLines, P::missing}, {StatusDot::Kind::on, u"1 vault"_s}},
        {{P::opensLines, P::outdated, P::opensLines},
         {StatusDot::Kind::warn, u"3 vaults; 1 needs the update"_s}},
        {{P::outdated, P::outdated}, {StatusDot::Kind::warn, u"2 vaults; 2 need the update"_s}},
    };
    for (const auto& [answers, status] : table)
        EXPECT_EQ(IntegrationsSettings::pluginStatus(answers), status);
}

}  // namespace
}  // namespace quorlen

#include "IntegrationsPaneTests.moc"

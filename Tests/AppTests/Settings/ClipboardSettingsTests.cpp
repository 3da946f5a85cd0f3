// The Clipboard pane through its real widgets, over a library on a fake engine.
#include "../Model/FakeEngine.h"

#include "Clipboard/FakeHotKeyGrabs.h"
#include "Clipboard/HotKeys.h"
#include "Clipboard/LinkCleaner.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Settings/ClipboardPaneFields.h"
#include "Settings/ClipboardSettings.h"
#include "Settings/SettingsRow.h"
#include "Support/FixedClock.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::FakeEngine;

// Runs the pane against a library whose engine is a fake, with preferences stored in a temporary
// folder. A test calls show() once, optionally with watched folders, and then works the real
// widgets and reads the preferences back.
class ClipboardSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"s.json"_s))),
            Preferences::System{});
        keys.start();
    }
    void TearDown() override
    {
        // The pane holds references to the library and the preferences, so it is destroyed before
        // the library stops. The library is null in a test that never called show(), hence the
        // check.
        pages.reset();
        if (library) support::await(library->stop());
    }

    void start(std::vector<RootInfo> roots)
    {
        // The roots are captured by value because the factory is called by the library, not here,
        // and may outlive this function's argument.
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this, roots](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                made->roots = roots;
                // Ownership goes to the library with the return; the fixture keeps a plain pointer
                // to look at the engine.
                engine = made.get();
                return made;
            },
            Library::System{});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        // The pane is built only after the first snapshot exists, so a test starts from a settled
        // library rather than from a half-read one.
        support::settle([this] { return engine && !library->catchingUp() && library->snapshot(); });
    }

    // Starts the library, then puts the pane on the first page of a stack and waits until the
    // window is exposed. Checks with isVisible() depend on that, because a widget in an unshown
    // window is never visible.
    ClipboardSettings& show(std::vector<RootInfo> roots = {})
    {
        start(std::move(roots));
        pages = std::make_unique<QStackedWidget>();
        pane = new ClipboardSettings(*library, *preferences, keys);
        pages->addWidget(pane);
        // The blank second page gives a test somewhere to switch to, which hides the pane as
        // changing panes would.
        pages->addWidget(new QWidget);
        pages->resize(700, 1600);
        pages->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pages.get()));
        return *pane;
    }

    static RootInfo folder(const QString& id, const QString& path)
    {
        RootInfo info;
        info.id = id;
        info.url = QUrl::fromLocalFile(path);
        return info;
    }

    // Types at the cursor without clearing the field, so callers that want to replace the text
    // call selectAll() first.
    void type(QWidget* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    QTemporaryDir data;
    support::FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    // Declared before the hot keys, which keep a pointer to it: members are destroyed in reverse
    // order, so the grabs outlive their user.
    support::FakeHotKeyGrabs grabs;
    HotKeys keys{nullptr, &grabs};
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<Library> library;
    FakeEngine* engine = nullptr;
    std::unique_ptr<QStackedWidget> pages;
    // Owned by the page stack, so this pointer is dead once the stack is reset.
    ClipboardSettings* pane = nullptr;
};

}  // namespace

TEST(ClipboardPaneFields, TrackingNamesAreSplitTrimmedAndKept)
{
    // Commas separate, and blanks around a name, including tabs and line breaks, are trimmed. The
    // first draft splits into six pieces, four of them blank, which leaves utm_x and fbclid.
    // Duplicates stay, as the third case shows with a twice.
    const struct {
        QString draft;
        QStringList names;
    } cases[] = {
        {u",, utm_x ,  ,\n fbclid\t,"_s, {u"utm_x"_s, u"fbclid"_s}},
        {u""_s, {}},
        {u"a, a,b*"_s, {u"a"_s, u"a"_s, u"b*"_s}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardPaneFields::linkParameters(c.draft), c.names) << c.draft.toStdString();
    // Order counts as a difference: the same names with the first two swapped can still be
    // restored.
    QStringList reordered = LinkCleaner::defaults();
    std::swap(reordered[0], reordered[1]);
    EXPECT_TRUE(ClipboardPaneFields::canRestoreDefaults(reordered));
    EXPECT_FALSE(ClipboardPaneFields::canRestoreDefaults(LinkCleaner::defaults()));
    // An id that is no longer among the watched folders yields nothing instead of being shown.
    EXPECT_EQ(ClipboardPaneFields::shownFolder({u"a"_s, u"b"_s}, u"gone"_s), std::nullopt);
    EXPECT_EQ(ClipboardPaneFields::shownFolder({u"a"_s, u"b"_s}, u"b"_s), u"b"_s);
}

TEST_F(ClipboardSettingsTest, TrackingFieldStoresWhatItHoldsAndRestoresTheDefaults)
{
    ClipboardSettings& shown = show();
    QPlainTextEdit* field = shown.linkField();
    EXPECT_EQ(field->toPlainText(), LinkCleaner::defaults().join(u", "_s));
    EXPECT_FALSE(shown.restoreDefaults()->isEnabled());
    // The field sits inside the fold, which has to be open before the field can be seen and typed
    // into.
    QTest::mouseClick(shown.fold(ClipTransform::cleanLink), Qt::LeftButton);
    ASSERT_TRUE(field->isVisible());
    field->selectAll();
    // Nothing confirms the edit, neither Return nor a change of focus, so the preferences must
    // follow the typing itself. The stray commas and blanks drop out and two names remain.
    type(field, u",, utm_x ,  , fbclid ,"_s);
    EXPECT_EQ(preferences->linkParameters(), (QStringList{u"utm_x"_s, u"fbclid"_s}));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    // An emptied field is stored as an empty list and does not fall back to the defaults; those
    // return only through the button.
    EXPECT_TRUE(preferences->linkParameters().isEmpty());
    ASSERT_TRUE(shown.restoreDefaults()->isEnabled());
    QTest::mouseClick(shown.restoreDefaults(), Qt::LeftButton);
    EXPECT_EQ(field->toPlainText(), LinkCleaner::defaults().join(u", "_s));
    EXPECT_EQ(preferences->linkParameters().size(), 14);
    EXPECT_FALSE(shown.restoreDefaults()->isEnabled());
}

TEST_F(ClipboardSettingsTest, OnlyCleanLinkAndUnindentFoldAndEachFoldsAlone)
{
    ClipboardSettings& shown = show();
    // Walks all transforms, so a new one that gains a fold, or lacks a visible recorder, fails
    // here until the expectation is updated.
    for (const ClipTransform transform : ClipTransforms::allCases()) {
        const bool folds =
            transform == ClipTransform::cleanLink || transform == ClipTransform::unindent;
        EXPECT_EQ(shown.fold(transform) != nullptr, folds) << int(transform);
        EXPECT_TRUE(shown.recorder(transform)->isVisible());
    }
    QToolButton* unindent = shown.fold(ClipTransform::unindent);
    EXPECT_EQ(unindent->accessibleName(), u"Unindent options"_s);
    EXPECT_EQ(unindent->toolTip(), u"Show Unindent's options"_s);
    QTest::mouseClick(unindent, Qt::LeftButton);
    QTest::mouseClick(shown.fold(ClipTransform::cleanLink), Qt::LeftButton);
    EXPECT_TRUE(shown.options(ClipTransform::unindent)->isVisible());
    EXPECT_TRUE(shown.options(ClipTransform::cleanLink)->isVisible());
    EXPECT_EQ(unindent->toolTip(), u"Hide Unindent's options"_s);
    EXPECT_EQ(unindent->accessibleDescription(), u"Shown"_s);
    // Closing one fold must leave the other open; the two are not an accordion.
    QTest::mouseClick(unindent, Qt::LeftButton);
    EXPECT_FALSE(shown.options(ClipTransform::unindent)->isVisible());
    EXPECT_TRUE(shown.options(ClipTransform::cleanLink)->isVisible());
    // Unchecking a chip hides it only; the row's recorder still works.
    QTest::mouseClick(shown.shows(ClipTransform::slack), Qt::LeftButton);
    EXPECT_TRUE(preferences->hiddenTransforms().contains(ClipTransform::slack));
    EXPECT_TRUE(shown.recorder(ClipTransform::slack)->isEnabled());
}

TEST_F(ClipboardSettingsTest, AnEmptiedReferenceFileShowsThePlaceholder)
{
    ClipboardSettings& shown = show();
    QLineEdit* field = shown.referencesField();
    EXPECT_EQ(field->text(), u"REFERENCE.md"_s);
    field->selectAll();
    type(field, u"Notes.md"_s);
    EXPECT_EQ(preferences->referencesFile(), u"Notes.md"_s);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // Two values are kept apart: referencesFile() is what the user stored and may be empty, while
    // referencesName() is the name in effect and falls back to REFERENCE.md. The placeholder shows
    // that same fallback.
    EXPECT_EQ(preferences->referencesFile(), QString());
    EXPECT_EQ(field->placeholderText(), u"REFERENCE.md"_s);
    EXPECT_EQ(preferences->referencesName(), u"REFERENCE.md"_s);
    EXPECT_FALSE(shown.allCopiesRow()->isVisibleTo(pane));  // no watched folder
}

TEST_F(ClipboardSettingsTest, AllCopiesFollowTheWatchedFolders)
{
    QTemporaryDir one, two;
    // The stored id matches neither watched folder, so the picker has to show Ask without
    // overwriting the preference. Its three entries are Ask and the two folders.
    preferences->setReferencesFolder(u"gone"_s);
    ClipboardSettings& shown = show({folder(u"a"_s, one.path()), folder(u"b"_s, two.path())});
    QComboBox* picker = shown.allCopiesPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), u"Ask"_s);
    EXPECT_EQ(picker->count(), 3);
    EXPECT_EQ(preferences->referencesFolder(), u"gone"_s);  // left alone until a choice
    // Down moves from Ask at index 0 to the first folder at index 1, whose item data is the value
    // the preference must now hold.
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(preferences->referencesFolder(), picker->itemData(1).toString());
    EXPECT_TRUE(picker->currentText().endsWith(u"/REFERENCE.md"_s));
}

TEST_F(ClipboardSettingsTest, OneWatchedFolderShowsItsFileWithoutAChoice)
{
    QTemporaryDir one;
    ClipboardSettings& shown = show({folder(u"a"_s, one.path())});
    EXPECT_FALSE(shown.allCopiesPicker()->isVisible());
    ASSERT_TRUE(shown.allCopiesPath()->isVisible());
    EXPECT_EQ(shown.allCopiesPath()->text(), one.path() + u"/REFERENCE.md"_s);
}

TEST_F(ClipboardSettingsTest, SwitchingPanesEndsRecording)
{
    ClipboardSettings& shown = show();
    ShortcutRecorder* recorder = shown.recorder(ClipTransform::markdown);
    QTest::mouseClick(recorder->recordButton(), Qt::LeftButton);
    ASSERT_TRUE(recorder->recording());
    // Turning the page hides the pane without any click on the recorder, and that alone has to end
    // the recording.
    pages->setCurrentIndex(1);
    EXPECT_FALSE(recorder->recording());
    pages->setCurrentIndex(0);
    QLineEdit* field = shown.referencesField();
    field->selectAll();
    // Typing must reach the field again after coming back, which would fail if the recorder still
    // took the keys.
    type(field, u"x"_s);
    EXPECT_EQ(preferences->referencesFile(), u"x"_s);
}
}  // namespace quorlen

namespace quorlen {

// What a screen reader reads: every control on screen in the pane has a name.
TEST_F(ClipboardSettingsTest, EveryControlHasANameForAssistiveTechnologies)
{
    // Two folders and both open folds bring the optional controls on screen, so that the loop
    // below covers them too.
    QTemporaryDir one, two;
    ClipboardSettings& shown = show({folder(u"a"_s, one.path()), folder(u"b"_s, two.path())});
    QTest::mouseClick(shown.fold(ClipTransform::cleanLink), Qt::LeftButton);
    QTest::mouseClick(shown.fold(ClipTransform::unindent), Qt::LeftButton);
    // With a shortcut set, the record button's name has to spell out the keys: control and option
    // with m read as Ctrl+Alt+M.
    keys.set(Shortcut{'m', Shortcut::control | Shortcut::option, u"m"_s},
             HotKeyAction::clipboard(ClipTransform::markdown));
    int controls = 0;
    for (QWidget* widget : pane->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
                             qobject_cast<QPlainTextEdit*>(widget);
        // Hidden and disabled controls are skipped; the counter below covers just those whose name
        // was checked.
        if (!control || !widget->isVisibleTo(pane) || !widget->isEnabled()) continue;
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(seen, nullptr);
        ++controls;
        EXPECT_FALSE(seen->text(QAccessible::Name).trimmed().isEmpty())
            << widget->metaObject()->className() << " " << widget->toolTip().toStdString();
    }
    // Guards the loop itself: if the filter matched nothing, it would pass without checking a
    // single name.
    EXPECT_GT(controls, 30);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  shown.recorder(ClipTransform::markdown)->recordButton())
                  ->text(QAccessible::Name),
              u"Markdown shortcut: Ctrl+Alt+M"_s);
}

}  // namespace quorlen

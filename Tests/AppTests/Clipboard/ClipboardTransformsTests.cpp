/*
 * Drives a ClipboardController through the choices made on a copy: its formats, its unindent mode,
 * the Markdown style, and the open tile with its forms. Copies enter through a fake clipboard and
 * a tick, and calls on the controller then change them. The fixture hands entries out by value, so
 * a test fetches the copy again by id to see what a call did. Formats belong to one copy, while
 * the Markdown style is shared between copies.
 */
#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "QuorlenApp.h"

#include "Support/FixedClock.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

// The order of the members matters: the folder comes first because the settings file and the
// images lie in it, and the controller comes last so that it is destroyed before the clipboard,
// clock and settings it was given.
struct Choices {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    // The file lies in the temporary folder, so what one test stores can't reach another test or
    // the user's own settings.
    QSettings defaults{dir.filePath("defaults.ini"), QSettings::IniFormat};
    std::unique_ptr<ClipboardController> controller;

    Choices()
    {
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setDefaults(&defaults);
        controller->start();
    }
    // Counts on the newest copy being at the front after the tick. The returned entry is a
    // snapshot of that moment; later changes show only through now().
    ClipboardController::Entry take(const QString& text)
    {
        clipboard.copy({{ClipTypes::plain, text.toUtf8()}});
        controller->tick();
        return controller->entries().front();
    }
    // The id must belong to a copy still held, as the search result is dereferenced directly.
    ClipboardController::Entry now(const QUuid& id) const
    {
        return *std::ranges::find(controller->entries(), id, &ClipboardController::Entry::id);
    }
};

// Only a separator without text becomes a dash; one with text is listed by that text, so a titled
// section can be checked by its title.
QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() && action->text().isEmpty()
                    ? QStringLiteral("—")
                    : action->text() + (action->isChecked() ? QStringLiteral(" ✓") : QString()));
    return out;
}

}  // namespace

// Unindent's chip steps through its modes from the analysed one and then goes off.
TEST(ClipboardTransformsTest, UnindentCyclesThroughItsModes)
{
    Choices c;
    // Unindent is off by default here, so the copy starts without it although the analysis has
    // already settled on flush, and the first toggle has something to turn on.
    c.controller->settings = [] {
        auto inputs = ClipboardEntry::Inputs::forMedia();
        inputs.unindentByDefault = false;
        inputs.unindentMode = UnindentMode::flush;
        return inputs;
    };
    const auto copy = c.take("    one\n      two\n    three");
    ASSERT_EQ(copy.analysis.unindent, UnindentMode::flush);
    ASSERT_FALSE(copy.on.contains(ClipTransform::unindent));
    // The state expected after each toggle: three steps walk through the modes with the transform
    // on, and the fourth turns it off and puts the mode back to flush.
    struct Step {
        bool on;
        UnindentMode mode;
    } steps[] = {{true, UnindentMode::flush},
                 {true, UnindentMode::common},
                 {true, UnindentMode::ignoringFirstLine},
                 {false, UnindentMode::flush}};
    for (const Step& step : steps) {
        // The entry is fetched anew for each step, because copy still holds the state from before
        // the first toggle.
        c.controller->toggle(ClipTransform::unindent, c.now(copy.id));
        EXPECT_EQ(c.now(copy.id).on.contains(ClipTransform::unindent), step.on);
        EXPECT_EQ(c.now(copy.id).unindent, step.mode);
    }
}

// Formats clash with each other; every change shows the result again; the menu lists the
// offered formats, the styles while Markdown is on, and "Off".
TEST(ClipboardTransformsTest, FormatsAndTheirMenu)
{
    Choices c;
    const auto copy = c.take("# Title\n\n- a [link](https://x.org/)");
    // Plain goes on first and the original is shown, so that the one toggle to Markdown has both
    // to undo.
    c.controller->setFormat(ClipTransform::plain, copy);
    c.controller->setShowsOriginal(copy.id, true);
    c.controller->toggle(ClipTransform::markdown, c.now(copy.id));
    EXPECT_TRUE(c.now(copy.id).on.contains(ClipTransform::markdown));
    EXPECT_FALSE(c.now(copy.id).on.contains(ClipTransform::plain));
    EXPECT_FALSE(c.controller->showsOriginal().contains(copy.id));
    c.controller->setShowsOriginal(copy.id, true);
    // Markdown is already on: setting it again must not turn it off, as a toggle could, but must
    // still bring the result back into view.
    c.controller->setFormat(ClipTransform::markdown, c.now(copy.id));
    EXPECT_TRUE(c.now(copy.id).on.contains(ClipTransform::markdown));
    EXPECT_FALSE(c.controller->showsOriginal().contains(copy.id));

    using T = ClipTransform;
    auto menu = c.controller->formatMenu(c.now(copy.id), {T::markdown, T::plain});
    EXPECT_EQ(titles(*menu),
              (QStringList{"Markdown ✓", "Plain", "—", "Markdown Style", "Standard ✓",
                           "Bold headings", "Stars", "Plain links", "—", "Off"}));
    // A second copy with Markdown on shows that a style picked from the first copy's menu changes
    // the results of both.
    const auto other = c.take("# Other\n\n- [site](https://y.org/)");
    c.controller->setFormat(ClipTransform::markdown, other);
    const QString before = c.controller->result(c.now(copy.id));
    const QString otherBefore = c.controller->result(c.now(other.id));
    const int changes = c.controller->styleChanges();
    // Counted from zero with the dash and the title included: Markdown 0, Plain 1, dash 2,
    // Markdown Style 3, Standard 4, Bold headings 5, Stars 6.
    menu->actions()[6]->trigger();  // "Stars"
    EXPECT_EQ(c.controller->markdownStyle(), MarkdownStyle::stars);
    EXPECT_EQ(c.controller->styleChanges(), changes + 1);
    EXPECT_NE(c.controller->result(c.now(copy.id)), before);
    EXPECT_NE(c.controller->result(c.now(other.id)), otherBefore);

    // With a single format offered, the format itself isn't listed and the menu begins with the
    // styles.
    menu = c.controller->formatMenu(c.now(copy.id), {T::markdown});
    EXPECT_EQ(titles(*menu), (QStringList{"Markdown Style", "Standard", "Bold headings", "Stars ✓",
                                          "Plain links", "—", "Off"}));
    menu->actions().back()->trigger();
    EXPECT_FALSE(c.now(copy.id).on.contains(T::markdown));
    // Turning Markdown off takes the styles out too, which leaves the dash and "Off".
    menu = c.controller->formatMenu(c.now(copy.id), {T::markdown});
    EXPECT_EQ(titles(*menu), (QStringList{"—", "Off"}));
}

// Opening one tile closes the other; opening marks the copy opened.
TEST(ClipboardTransformsTest, OneOpenTile)
{
    Choices c;
    const auto a = c.take("a");
    const auto b = c.take(QString::fromUtf16(u"\u2423\u2318 Questions\n1. Ship it? (yes/no)\n"));
    // The copy has to start unopened, or the later check that opening clears the mark would prove
    // nothing.
    ASSERT_TRUE(b.unopened);
    c.controller->toggleRow(a);
    EXPECT_EQ(c.controller->expanded(), a.id);
    c.controller->toggleRow(b);
    EXPECT_EQ(c.controller->expanded(), b.id);
    EXPECT_FALSE(c.now(b.id).unopened);
    // The same old snapshot is passed again and the tile closes, so the controller goes by what it
    // holds as expanded.
    c.controller->toggleRow(b);
    EXPECT_EQ(c.controller->expanded(), std::nullopt);
}

// A form started on the open tile, and a refusal shown under it, go when that tile closes or
// another opens, and the tab is told so that it redraws without them.
TEST(ClipboardTransformsTest, ClosingOrSwitchingTheOpenTileClosesItsForm)
{
    using Start = void (ClipboardController::*)(const ClipboardController::Entry&);
    const std::vector<std::pair<const char*, Start>> forms{
        {"save to post", &ClipboardController::startSaveToPost},
        {"capture", &ClipboardController::startCapture},
        {"save", &ClipboardController::startSave},
    };
    // Two ways to leave the tile times three forms gives six runs, each with its own controller.
    for (const bool switching : {false, true}) {
        for (const auto& [name, start] : forms) {
            Choices c;
            const auto other = c.take("other");
            const auto open = c.take("open");
            c.controller->toggleRow(open);
            (c.controller.get()->*start)(open);
            // A copy without an image refuses a save into a post; the refusal shows on its tile.
            c.controller->saveToPost(open, {std::make_shared<const HugoSite>(), Post()}, {});
            // Makes sure there is a refusal to clear; without it the check after the toggle would
            // pass for nothing.
            ASSERT_TRUE(c.controller->refusal()) << name;
            int told = 0;
            // Connected only now, so the signals sent while the form and the refusal came up
            // aren't counted.
            QObject::connect(c.controller.get(), &ClipboardController::savingChanged,
                             [&] { ++told; });
            c.controller->toggleRow(switching ? other : open);
            EXPECT_EQ(c.controller->expanded(), switching ? std::optional(other.id) : std::nullopt)
                << name;
            EXPECT_FALSE(c.controller->savingToPost()) << name << switching;
            EXPECT_FALSE(c.controller->capturing()) << name << switching;
            EXPECT_FALSE(c.controller->saving()) << name << switching;
            EXPECT_FALSE(c.controller->refusal()) << name << switching;
            // The form and the refusal go together, and the tab hears of it once, not once for
            // each.
            EXPECT_EQ(told, 1) << name << switching;
        }
    }
}

// The format menu with its Markdown styles in the light and dark palettes, for a person to look
// at; only with QUORLEN_SHOTS naming a folder.
TEST(ClipboardTransformsTest, FormatMenuShots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    Choices c;
    const auto copy = c.take("# Title\n\n- a [link](https://x.org/)");
    c.controller->setFormat(ClipTransform::markdown, copy);
    // The appearance is set for the whole application, so it is put back to the system's after the
    // loop.
    for (const auto look : {Preferences::Appearance::light, Preferences::Appearance::dark}) {
        QuorlenApp::applyAppearance(look);
        auto menu = c.controller->formatMenu(
            c.now(copy.id), {ClipTransform::markdown, ClipTransform::plain, ClipTransform::slack});
        menu->setPalette(QApplication::palette());
        // The menu is never popped up, so it is given its size here before it is grabbed.
        menu->adjustSize();
        menu->ensurePolished();
        const QString name = look == Preferences::Appearance::dark ? "dark" : "light";
        // save() returns false when the picture can't be written, for example when the folder
        // doesn't exist.
        EXPECT_TRUE(menu->grab().save(folder + "/format-menu-" + name + ".png"));
    }
    QuorlenApp::applyAppearance(Preferences::Appearance::system);
}

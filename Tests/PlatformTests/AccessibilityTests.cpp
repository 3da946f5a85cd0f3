/*
 * Checks how desktop settings become the reduce-motion and increase-contrast flags, in a one-off
 * read and in a live object that reads again on a palette event. A table stands in for the
 * desktop: a test edits it, then triggers a read and compares the flags. The live test sends its
 * events through the application object, so one must exist before it runs.
 */
#include "Accessibility.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Desktop settings held in a table the test changes.
struct FakeDesktop {
    QHash<QString, QString> values;

    Accessibility::Reader reader()
    {
        // Captures `this`, so the table must outlive the reader; in return, later edits to
        // `values` are seen without making a new reader.
        return [this](const QString& schema, const QString& key) -> std::optional<QString> {
            const auto found = values.constFind(schema + "/" + key);
            if (found == values.constEnd()) return std::nullopt;
            return *found;
        };
    }
};

const QString animations = "org.gnome.desktop.interface/enable-animations";
const QString contrast = "org.gnome.desktop.a11y.interface/high-contrast";

TEST(Accessibility, readsGnomesSettingsAndIsOffWithoutThem)
{
    FakeDesktop desktop;
    EXPECT_EQ(Accessibility::read(desktop.reader()), Accessibility::Settings{});
    EXPECT_EQ(Accessibility::read({}), Accessibility::Settings{});
    desktop.values = {{animations, "true"}, {contrast, "false"}};
    EXPECT_EQ(Accessibility::read(desktop.reader()), Accessibility::Settings{});
    // The two keys run in opposite senses: animations "false" turns reduceMotion on, while
    // contrast "true" turns increaseContrast on.
    desktop.values = {{animations, "false"}, {contrast, "true"}};
    EXPECT_EQ(Accessibility::read(desktop.reader()),
              (Accessibility::Settings{.reduceMotion = true, .increaseContrast = true}));
    // Anything but the exact words leaves a setting off.
    desktop.values = {{animations, "no"}, {contrast, "1"}};
    EXPECT_EQ(Accessibility::read(desktop.reader()), Accessibility::Settings{});
}

TEST(Accessibility, readsAgainWhenTheApplicationPaletteChanges)
{
    FakeDesktop desktop;
    Accessibility accessibility(desktop.reader());
    int changed = 0;
    QObject::connect(&accessibility, &Accessibility::changed, [&] { ++changed; });
    EXPECT_FALSE(accessibility.increaseContrast());

    desktop.values = {{contrast, "true"}};
    // The table already says "true", yet an unrelated event must leave the flag as it was.
    QEvent other(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &other);
    EXPECT_FALSE(accessibility.increaseContrast());

    QEvent palette(QEvent::ApplicationPaletteChange);
    // sendEvent delivers before it returns, so the flags can be checked at once without running an
    // event loop.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &palette);
    EXPECT_TRUE(accessibility.increaseContrast());
    EXPECT_FALSE(accessibility.reduceMotion());
    EXPECT_EQ(changed, 1);

    // The same values again announce nothing.
    QCoreApplication::sendEvent(QCoreApplication::instance(), &palette);
    EXPECT_EQ(changed, 1);
}

}  // namespace

/*
 * Checks which applications are offered for a file, in what order, and how often they are really
 * looked up. The test writes desktop entries and a default into a temporary folder, reads them
 * with `XdgApps`, and gives `OpenWithApps` a function that returns the current reading. Results
 * are kept by file type for as long as that reading stays the same.
 */
#include "TaskRows/OpenWithApps.h"

#include "Open/XdgApps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

// Makes the parent folders first, as opening a file for writing does not create them. It must
// return void, because `ASSERT_TRUE` leaves with a bare return.
void write(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// `types` is a list in which a semicolon ends each type; `hidden` adds NoDisplay, which keeps the
// application out of the offer.
QByteArray entry(const char* name, const char* types, bool hidden = false)
{
    return QByteArray("[Desktop Entry]\nType=Application\nName=") + name +
           "\nExec=true %f\nMimeType=" + types + "\n" + (hidden ? "NoDisplay=true\n" : "");
}

TEST(OpenWithApps, listsTheDefaultFirstThenByNameAndLooksUpEachTypeOnce)
{
    QTemporaryDir home;
    const QString apps = home.filePath(QStringLiteral("data/applications"));
    write(apps + "/zed.desktop", entry("Zed", "text/plain;"));
    write(apps + "/atom.desktop", entry("Atom", "text/plain;text/markdown;"));
    write(apps + "/mark.desktop", entry("Marker", "text/markdown;"));
    write(apps + "/quiet.desktop", entry("Quiet", "text/plain;", true));
    write(home.filePath(QStringLiteral("config/mimeapps.list")),
          "[Default Applications]\ntext/plain=zed.desktop\n");
    XdgDirs dirs;
    dirs.dataHome = home.filePath(QStringLiteral("data"));
    dirs.configHome = home.filePath(QStringLiteral("config"));
    // The lambda captures `installed` by reference, so assigning a new reading later changes what
    // the lookup sees.
    auto installed = std::make_shared<const XdgApps>(XdgApps::read(dirs));
    OpenWithApps lookup([&] { return installed; });

    const auto names = [&](const QString& file) {
        QStringList list;
        for (const auto& app : lookup.apps(QUrl::fromLocalFile(home.filePath(file))))
            list << app.name;
        return list;
    };
    // Zed leads as the default although Atom sorts before it. Marker handles only markdown and
    // Quiet is hidden, so neither appears.
    EXPECT_EQ(names(QStringLiteral("a.txt")), QStringList({"Zed", "Atom"}));
    EXPECT_EQ(names(QStringLiteral("b.txt")), QStringList({"Zed", "Atom"}));
    // Both files are plain text, so the second name was answered from the first lookup.
    EXPECT_EQ(lookup.lookups(), 1);
    EXPECT_EQ(lookup.apps(QUrl::fromLocalFile(home.filePath("c.txt"))).front().url,
              QUrl::fromLocalFile(apps + "/zed.desktop"));

    // A new reading of the installed applications starts the cache afresh.
    write(apps + "/beta.desktop", entry("Beta", "text/plain;"));
    installed = std::make_shared<const XdgApps>(XdgApps::read(dirs));
    // Beta comes after Atom by name, with the default still first, and the new reading costs
    // exactly one more lookup.
    EXPECT_EQ(names(QStringLiteral("a.txt")), QStringList({"Zed", "Atom", "Beta"}));
    EXPECT_EQ(lookup.lookups(), 2);
}

}  // namespace
}  // namespace quorlen

#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "Rows/SquashNotices.h"

#include "Support/FixedClock.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kTen(QDate(2026, 3, 9), QTime(10, 0, 0), Qt::UTC);

QMap<QString, QByteArray> plain(const QString& text)
{
    return {{ClipTypes::plain, text.toUtf8()}};
}

struct Watch {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{kTen};
    SquashNotices notices{clock};
    std::unique_ptr<ClipboardController> controller;

    Watch()
    {
        clipboard.copy(plain("already there"));
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->calendar = Calendar();
        controller->setNotices(&notices);
        controller->rootFolder = [](const QString&) { return QStringLiteral("/w"); };
        controller->scopes = [] {
            return std::vector<ClipboardController::Scope>{{"a", {"r", "a"}}, {"ab", {"r", "a/b"}}};
        };
    }
    QStringList texts() const
    {
        QStringList words;
        for (const auto& entry : controller->entries()) words << entry.original;
        return words;
    }
};

QByteArray png(QSize size, int dpi = 72)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

}  // namespace

// The first start takes in what is on the clipboard; skipped and own copies never come in;
// a squash, a timed squash or a removal is not undone by hiding and showing the panel.
TEST(ClipboardControllerTest, WatchTakesInEachNewCopyOnce)
{
    Watch w;
    w.controller->start();
    w.controller->start();
    EXPECT_TRUE(w.controller->running());
    EXPECT_EQ(w.texts(), QStringList{"already there"});

    w.clipboard.copy({{ClipTypes::plain, "pw"}, {"org.nspasteboard.TransientType", ""}});
    const int reads = w.clipboard.reads;
    w.controller->tick();
    w.controller->tick();
    w.clipboard.copy({{ClipTypes::plain, "pw"}, {ClipTypes::passwordHint, "secret"}});
    w.controller->tick();
    EXPECT_EQ(w.clipboard.reads, reads);
    w.controller->tick();
    EXPECT_EQ(w.clipboard.reads, reads);

    auto own = std::make_unique<QMimeData>();
    own->setText("ours");
    w.clipboard.write(std::move(own));
    w.controller->tick();
    w.clipboard.copy(plain("   \n"));
    w.controller->tick();
    EXPECT_EQ(w.texts(), QStringList{"already there"});

    struct Case {
        const char* name;
        std::function<void(Watch&)> empty;
    } cases[] = {
        {"squash", [](Watch& watch) { watch.controller->squash(std::nullopt); }},
        {"timed",
         [](Watch& watch) {
             watch.clock.advance(300);
             watch.controller->tick();
         }},
        {"removed",
         [](Watch& watch) { watch.controller->remove(watch.controller->entries().front().id); }},
    };
    for (const Case& c : cases) {
        Watch fresh;
        fresh.controller->start();
        ASSERT_EQ(fresh.controller->entries().size(), 1u) << c.name;
        c.empty(fresh);
        EXPECT_TRUE(fresh.controller->entries().empty()) << c.name;
        const auto notice = fresh.notices.live(SquashNotices::Kind::copies, fresh.clock.now());
        EXPECT_EQ(notice.has_value(), std::string(c.name) != "removed") << c.name;
        if (notice) {
            ASSERT_EQ(notice->parts.size(), 1u);
            EXPECT_EQ(notice->parts.front().count, 1);
            EXPECT_EQ(notice->parts.front().automatic, std::string(c.name) == "timed");
        }
        fresh.controller->stop();
        EXPECT_FALSE(fresh.controller->running());
        fresh.controller->start();
        EXPECT_TRUE(fresh.controller->entries().empty()) << c.name;
        // A squash's notice still lives, so its undo survives the hide; a removal has none.
        EXPECT_EQ(fresh.controller->undo(), std::string(c.name) != "removed") << c.name;
        EXPECT_EQ(fresh.controller->entries().size(), std::string(c.name) != "removed" ? 1u : 0u);
    }
}

TEST(ClipboardControllerTest, MarkersFileCopies)
{
    struct Case {
        QString marker;
        std::optional<RootPath> project;
        std::optional<QString> unfiled;
    } cases[] = {
        {QString::fromUtf16(u"\u2423\u2318 Copy \u00B7 in /w/a/b/c"), RootPath{"r", "a/b"}, {}},
        {QString::fromUtf16(u"\u2423\u2318 Copy \u00B7 in /w/ab"), std::nullopt, "ab"},
        {QString::fromUtf16(u"\u2423\u2318 Copy \u00B7 in Docs"), std::nullopt, "Docs"},
        {QString::fromUtf16(u"\u2423\u2318 Agents \u00B7 in a"), std::nullopt, {}},
        {QString::fromUtf16(u"plain"), RootPath{"r", "shown"}, {}},
    };
    for (const Case& c : cases) {
        Watch w;
        w.controller->currentProject = [] { return std::optional(RootPath{"r", "shown"}); };
        w.controller->start();
        w.clipboard.copy(plain(c.marker + "\nbody"));
        w.controller->tick();
        ASSERT_FALSE(w.controller->entries().empty());
        const auto& entry = w.controller->entries().front();
        EXPECT_EQ(entry.project, c.project) << c.marker.toStdString();
        EXPECT_EQ(entry.unfiled, c.unfiled) << c.marker.toStdString();
    }
}

// Files before text unless images are off; an image with plain text is text; image data is
// keyed by its digest, kept in the cache off the interface thread, or too large past 20 MiB.
TEST(ClipboardControllerTest, ReadsFilesAndImages)
{
    Watch w;
    w.controller->start();
    w.clipboard.copy(
        {{ClipTypes::uriList, "file:///w/a/notes.txt\r\n"}, {ClipTypes::plain, "notes.txt"}});
    w.controller->tick();
    EXPECT_EQ(w.texts().front(), "file:/w/a/notes.txt");
    w.controller->keepImages = [] { return false; };
    w.clipboard.copy(
        {{ClipTypes::uriList, "file:///w/a/other.txt"}, {ClipTypes::plain, "other.txt"}});
    w.controller->tick();
    EXPECT_EQ(w.texts().front(), "other.txt");
    w.controller->keepImages = [] { return true; };

    const QByteArray data = png({40, 200});
    w.clipboard.copy({{"image/png", data}, {ClipTypes::plain, "caption"}});
    w.controller->tick();
    EXPECT_EQ(w.texts().front(), "caption");

    w.clipboard.front = "Editor";
    w.clipboard.copy({{"image/png", data}, {ClipTypes::html, "<img>"}});
    w.controller->tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.controller->entries().front().media.has_value(); }));
    const auto& entry = w.controller->entries().front();
    EXPECT_TRUE(entry.original.startsWith("image:"));
    EXPECT_EQ(entry.original.size(), 6 + 24);
    const auto* image = std::get_if<ClipImage>(&*entry.media);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->kind, "Image");
    EXPECT_EQ(image->source, "Editor");
    EXPECT_EQ(image->pixels, QSize(40, 200));
    EXPECT_EQ(QDir(w.controller->images().folder()).entryList(QDir::Files).size(), 1);

    // A Retina image with no HTML beside it is a screenshot, shown at half size and from no
    // app; with HTML it is an image from a page.
    for (const bool page : {true, false}) {
        QMap<QString, QByteArray> contents{{"image/png", png({200, 100 + page}, 144)}};
        if (page) contents.insert(ClipTypes::html, "<img src=x>");
        w.clipboard.copy(contents);
        w.controller->tick();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const auto* kept = std::get_if<ClipImage>(&*w.controller->entries().front().media);
            return kept && kept->pixels.height() == 100 + page;
        }));
        const auto& shot = std::get<ClipImage>(*w.controller->entries().front().media);
        EXPECT_EQ(shot.kind, page ? "Image" : "Screenshot");
        EXPECT_EQ(shot.half, !page);
        EXPECT_EQ(shot.effective().half, !page);
        EXPECT_EQ(shot.source.has_value(), page);
        EXPECT_EQ(shot.thumbnail.size(), QSize(200, 100 + page));
    }

    // The limit itself is kept; one byte more is a too-large copy that writes nothing.
    for (const qint64 size :
         {ClipboardController::imageLimit, ClipboardController::imageLimit + 1}) {
        QByteArray big = data;
        big.resize(size);
        w.clipboard.copy({{"image/png", big}});
        w.controller->tick();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w.controller->entries().front().original == ClipImageStore::key(big); }));
        const auto& media = *w.controller->entries().front().media;
        EXPECT_EQ(std::holds_alternative<ClipTooLarge>(media),
                  size > ClipboardController::imageLimit);
        EXPECT_EQ(QDir(w.controller->images().folder()).entryList(QDir::Files).size(), 4);
    }
}

// Observers hear of a change only; the dismissed access card is stored on every write, and an
// agent map saved by an earlier run comes back once.
TEST(ClipboardControllerTest, StoredValuesAndQuietWrites)
{
    Watch w;
    QSettings defaults(w.dir.filePath("defaults.ini"), QSettings::IniFormat);
    defaults.setValue("clipboard.accessCardSeen", true);
    defaults.setValue("clipboard.savedAgentMap",
                      QVariantMap{{"text", QString::fromUtf16(u"\u2423\u2318 Agents \u00B7 lead\n"
                                                              u"shop (~/code/shop)\n"
                                                              u"  - docs: Writes.\n")},
                                  {"date", 1773050400.0}});
    w.controller->setDefaults(&defaults);
    EXPECT_TRUE(w.controller->accessCardSeen());
    ASSERT_EQ(w.controller->entries().size(), 1u);
    EXPECT_TRUE(w.controller->entries().front().agents);
    EXPECT_EQ(w.controller->entries().front().date, kTen);
    EXPECT_FALSE(defaults.contains("clipboard.savedAgentMap"));

    QSignalSpy card(w.controller.get(), &ClipboardController::accessCardSeenChanged);
    QSignalSpy expanded(w.controller.get(), &ClipboardController::expandedChanged);
    defaults.remove("clipboard.accessCardSeen");
    w.controller->setAccessCardSeen(true);
    EXPECT_EQ(card.count(), 0);
    EXPECT_TRUE(defaults.value("clipboard.accessCardSeen").toBool());
    w.controller->setAccessCardSeen(false);
    EXPECT_EQ(card.count(), 1);
    EXPECT_FALSE(defaults.value("clipboard.accessCardSeen", true).toBool());

    const QUuid id = w.controller->entries().front().id;
    w.controller->setExpanded(id);
    w.controller->setExpanded(id);
    EXPECT_EQ(expanded.count(), 1);

    // A map saved without its text, or a text that is no map, restores nothing.
    for (const QVariantMap& saved :
         {QVariantMap{{"date", 1.0}}, QVariantMap{{"text", "plain words"}, {"date", 1.0}}}) {
        Watch fresh;
        QSettings stored(fresh.dir.filePath("defaults.ini"), QSettings::IniFormat);
        stored.setValue("clipboard.savedAgentMap", saved);
        fresh.controller->setDefaults(&stored);
        EXPECT_TRUE(fresh.controller->entries().empty());
        EXPECT_FALSE(stored.contains("clipboard.savedAgentMap"));
        EXPECT_FALSE(fresh.controller->accessCardSeen());
    }
}

// Copied rich text with a link or emphasis is kept as Markdown beside its plain form; rich
// text without either is the plain text the copy carried.
TEST(ClipboardControllerTest, RichCopiesBecomeMarkdown)
{
    struct Case {
        QMap<QString, QByteArray> contents;
        QString text;
        QString original;
        bool rich;
    } cases[] = {
        {{{ClipTypes::html, "<p>see <a href=\"https://example.com/\">the site</a></p>"},
          {ClipTypes::plain, "see the site"}},
         "see [the site](https://example.com/)",
         "see the site",
         true},
        {{{ClipTypes::rtf, R"({\rtf1 a {\b big} deal})"}}, "a **big** deal", "a big deal", true},
        {{{ClipTypes::rtf, R"({\rtf1\ansi{\fonttbl\f0 Arial;}\f0 Rich form})"},
          {ClipTypes::plainUtf8, "Plain form"}},
         "Plain form",
         "Plain form",
         false},
    };
    for (const Case& c : cases) {
        Watch w;
        w.controller->start();
        w.clipboard.copy(c.contents);
        w.controller->tick();
        ASSERT_EQ(w.controller->entries().size(), 2u) << c.text.toStdString();
        const auto& entry = w.controller->entries().front();
        EXPECT_EQ(entry.text, c.text);
        EXPECT_EQ(entry.original, c.original);
        EXPECT_EQ(entry.isRich, c.rich);
    }
}

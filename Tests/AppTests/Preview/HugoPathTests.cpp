#include "Preview/FakeHugo.h"
#include "Preview/HugoPreview.h"
#include "Preview/PreviewLog.h"

#include "../Panel/SteppedTimers.h"
#include "Support/FixedClock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

// A new post asks the preview manager where hugo is: the first time through the login shell,
// then from what that found; each time noted in the post's log.
TEST(HugoPath, FoundThroughTheLoginShellThenRemembered)
{
    support::FakeHugo fake;
    support::SteppedTimers timers;
    support::FixedClock clock{QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))};
    HugoPreview preview{HugoPreview::Options{.logFolder = fake.logs(),
                                             .loginShell = [] { return u"/bin/sh"_s; },
                                             .clock = &clock,
                                             .timers = &timers}};
    auto log = std::make_shared<PreviewLog>(preview.logPath(u"Notes"_s), clock);
    const auto text = [&] {
        QFile file(log->path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    for (const QString& noted :
         {u"Looking for hugo: /bin/sh -l -c"_s, u"hugo was found earlier: "_s}) {
        std::optional<std::optional<QString>> found;
        preview.hugoPATH(log, [&](std::optional<QString> path) { found = std::move(path); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return found.has_value(); }, 20000));
        ASSERT_TRUE(found->has_value()) << text().toStdString();
        EXPECT_TRUE((*found)->split(u':').contains(fake.bin())) << (*found)->toStdString();
        EXPECT_TRUE(text().contains(noted)) << text().toStdString();
    }
    EXPECT_TRUE(text().contains(u"PATH: "_s));

    // Where no logs are kept, the lookup writes none.
    std::optional<std::optional<QString>> quiet;
    preview.hugoPATH(nullptr, [&](std::optional<QString> path) { quiet = std::move(path); });
    ASSERT_TRUE(quiet.has_value());
    EXPECT_TRUE(quiet->has_value());
    // The version is read once hugo is found, on a thread of its own that must be done before
    // the test's objects go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview.version().has_value(); }, 20000));
}

}  // namespace
}  // namespace quorlen

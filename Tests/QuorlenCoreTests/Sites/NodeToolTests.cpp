/*
 * Feeds npx output to NodeTool::missingPackage, first a recorded run and then short samples, and
 * checks the hint built from a package name.
 */
#include "Sites/NodeTool.h"

#include "Support/Fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(NodeTool, ReadsWhichPackageIsNotInstalled)
{
    // What npm 11's npx printed for `npx --no-install @11ty/eleventy --serve` in a site
    // without its packages.
    QFile recorded(fixturePath(u"blogs/npx-not-installed.txt"));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(NodeTool::missingPackage(QString::fromUtf8(recorded.readAll())),
              QStringLiteral("@11ty/eleventy"));

    const struct {
        const char* output;
        std::optional<QString> package;
    } cases[] = {
        {"npm ERR! npx canceled due to missing packages and no YES option: [\"hexo@7.0.0\"]",
         "hexo"},
        {"npm error npx canceled due to missing packages and no YES option: [\"astro\"]", "astro"},
        {"npm error npx canceled due to missing packages and no YES option: []", std::nullopt},
        {"Error: Cannot find module 'hexo'", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NodeTool::missingPackage(QString::fromUtf8(c.output)), c.package) << c.output;

    const HugoReport::Hint hint = NodeTool::notInstalledHint(QStringLiteral("astro"));
    EXPECT_EQ(hint.line, QStringLiteral("astro isn't installed in this site"));
    EXPECT_EQ(hint.command, QStringLiteral("npm install"));
}

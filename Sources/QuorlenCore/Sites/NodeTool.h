#pragma once

#include "Sites/HugoReport.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// Site tools that come from npm (Hexo, Eleventy, Astro) are run with `npx --no-install`, so
// only the copy installed in the site runs and nothing is downloaded. When it is missing, npx
// refuses; these turn that refusal into a plain "not installed" report.
namespace NodeTool {

// The package npx refused to run because the site does not have it installed, without its
// version ("@11ty/eleventy"); none when the output says nothing of the kind.
std::optional<QString> missingPackage(QStringView output);

// The hint for a report whose tool is not installed in the site.
HugoReport::Hint notInstalledHint(const QString& package);

}  // namespace NodeTool
}  // namespace quorlen

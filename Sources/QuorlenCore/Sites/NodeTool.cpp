#include "Sites/NodeTool.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace quorlen {

std::optional<QString> NodeTool::missingPackage(QStringView output)
{
    // npm 7 and later: `npx canceled due to missing packages and no YES option: ["pkg@1.2.3"]`.
    static const QRegularExpression refusal(QStringLiteral(
        "npx canceled due to missing packages and no YES option: (\\[[^\\]\\n]*\\])"));
    const auto match = refusal.match(output);
    if (!match.hasMatch()) return std::nullopt;
    const QJsonArray packages = QJsonDocument::fromJson(match.captured(1).toUtf8()).array();
    if (packages.isEmpty() || !packages.first().isString()) return std::nullopt;
    QString package = packages.first().toString();
    // A scoped name begins with "@"; the version follows the last "@" after it.
    if (const qsizetype at = package.lastIndexOf(u'@'); at > 0) package.truncate(at);
    if (package.isEmpty()) return std::nullopt;
    return package;
}

HugoReport::Hint NodeTool::notInstalledHint(const QString& package)
{
    HugoReport::Hint hint;
    hint.line = package + QStringLiteral(" isn't installed in this site");
    hint.text = QStringLiteral(
        "Preview runs only the copy in the site's `node_modules`, never a "
        "downloaded one. Install the site's packages in its folder:");
    hint.command = QStringLiteral("npm install");
    return hint;
}

}  // namespace quorlen

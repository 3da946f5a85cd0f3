/*
 * Reads the settings file anew on each call and keeps nothing between calls, so later edits to it
 * count.
 */
#include "Tasks/TasksFolderFormats.h"

#include "Config/RootConfig.h"

#include <QFile>

namespace quorlen {

std::vector<TaskFormat> folderFormats(const QString& configPath)
{
    if (configPath.isEmpty()) return {};
    QFile file(configPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return RootConfig::parse(QString::fromUtf8(file.readAll())).tasks;
}

}  // namespace quorlen

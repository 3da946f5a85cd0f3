#pragma once

#include <QString>
#include <QStringView>

namespace quorlen {

// `name` inside `folder`, with one separator between them, built in one buffer.
inline QString joinedPath(const QString& folder, QStringView name)
{
    QString out;
    out.reserve(folder.size() + 1 + name.size());
    out.append(folder);
    if (!folder.endsWith(u'/')) out.append(u'/');
    return out.append(name);
}

}  // namespace quorlen

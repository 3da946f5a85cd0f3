#pragma once

#include <QStringList>
#include <QStringView>

namespace quorlen {

// The submodule paths a `.gitmodules` file lists.
namespace GitModules {

// Every non-empty `path = ...` value, double quotes trimmed, in the file's order, whatever
// section it stands in; comments (";" or "#") and other keys are passed over.
QStringList paths(QStringView text);

}  // namespace GitModules

}  // namespace quorlen

#pragma once

#include "Support/Printers.h"

#include <QString>
#include <QStringView>

#include <initializer_list>

namespace quorlen::support {

// A QString of exactly these UTF-16 units. Not QString::fromUtf16, which would swallow a
// leading byte-order mark.
QString s(QStringView text);

// The lines joined with LF, each terminated.
QString text(std::initializer_list<const char*> lines);

}  // namespace quorlen::support

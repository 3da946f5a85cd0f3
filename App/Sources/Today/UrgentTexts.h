#pragma once

#include "TaskList/KeptFocus.h"

#include <QString>

namespace quorlen {

// The words of the #p0 card's menu and of the failed-tests line.
namespace UrgentTexts {

// "Remove Focus" while the app keeps the #p0 block as the focus, else "Focus".
QString p0MenuTitle(const KeptFocus& kept);
// "Focus the failed test", or "Focus the 3 failed tests".
QString failedTestsTitle(qsizetype count);

}  // namespace UrgentTexts

}  // namespace quorlen

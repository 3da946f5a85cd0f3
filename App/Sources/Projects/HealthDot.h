#pragma once

#include "Model/HealthSignal.h"
#include "Panel/Palette.h"
#include "Panel/Tone.h"
#include "Projects/ProjectHealth.h"

#include <QColor>
#include <QIcon>

#include <optional>

namespace quorlen {

// The small dot that shows a project's health at a glance beside its name: moss while it is
// healthy, amber when it wants attention (a stale recency or a drifting document).
namespace HealthDot {

// The colour of a project's health; none without health.
std::optional<QColor> colour(const ProjectHealth* health, const Look& look);
// The palette colour a health signal's tone is drawn in: moss, amber, or sage for a suggestion.
Palette::Name tone(HealthSignal::Tone tone);
// A 12 × 12 point image holding a filled circle of 7 points in `colour`.
QIcon dot(const QColor& colour);

}  // namespace HealthDot

}  // namespace quorlen

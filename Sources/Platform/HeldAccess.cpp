/*
 * Tracks access with a flag alone, set on construction and cleared by stop or destruction.
 */
#include "HeldAccess.h"

namespace quorlen {

HeldAccess::HeldAccess(QString folderPath) : m_path(std::move(folderPath)), m_started(true) {}

HeldAccess::~HeldAccess()
{
    stop();
}

void HeldAccess::stop()
{
    m_started = false;
}

}  // namespace quorlen

#include "HeldAccess.h"

namespace quorlen {

HeldAccess::HeldAccess(QString folderPath) : path_(std::move(folderPath)), started_(true) {}

HeldAccess::~HeldAccess()
{
    stop();
}

void HeldAccess::stop()
{
    started_ = false;
}

}  // namespace quorlen

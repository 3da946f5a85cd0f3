/*
 * Passes on the project menu for a scope; the caller owns it.
 */
#include "Posts/PostsController.h"

#include "Posts/PostsTasks.h"

#include <QMenu>

namespace quorlen {

std::unique_ptr<QMenu> PostsController::projectMenu(const QString& scope)
{
    return m_tasks.projectMenu(scope);
}

}  // namespace quorlen

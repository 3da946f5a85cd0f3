#pragma once

#include "Sites/HugoSite.h"

#include <QWidget>

namespace quorlen {

class PostsController;

// The one question about a site's preview configuration: "Preview with" the file the site keeps
// beside its configuration, answered "Not Now" (the command every site uses) or "Use It" (the
// site's own command with both files). Either answer starts the preview that waited for it.
class PreviewConfigAsk final : public QWidget {
    Q_OBJECT

public:
    PreviewConfigAsk(const HugoSite& site, const QString& config, PostsController& posts,
                     QWidget* parent = nullptr);
};

}  // namespace quorlen

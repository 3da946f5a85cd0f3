#pragma once

#include "Sites/HugoSite.h"

#include <QAbstractButton>

namespace quorlen {

// One detected site in the Sites pane: its name over the tool that builds it, and a chevron; a
// press anywhere on the row opens the site's page.
class SiteRow final : public QAbstractButton {
    Q_OBJECT
public:
    explicit SiteRow(const HugoSite& site, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_system;
};

}  // namespace quorlen

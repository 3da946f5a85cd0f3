#pragma once

#include "Shell/AppNotices.h"

#include <QWidget>

class QVBoxLayout;

namespace quorlen {

// The app's notices above the panel's page, one card each: what is wrong in terracotta, what
// to do under it, and the notice's action beside "Dismiss". Hidden while there is none; built
// again whenever the notices change.
class NoticeCards final : public QWidget {
    Q_OBJECT

public:
    explicit NoticeCards(AppNotices& notices, QWidget* parent = nullptr);

    // The cards shown now, in order.
    std::vector<QWidget*> cards() const;
    // The whole text of each card, for the running copy's status answer and tests.
    QStringList texts() const;

private:
    void rebuild();

    AppNotices& m_notices;
    QVBoxLayout* m_column = nullptr;
};

}  // namespace quorlen

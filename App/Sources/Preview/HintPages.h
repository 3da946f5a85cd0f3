#pragma once

#include "Sites/HugoReport.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace quorlen {

// The pages a hint names, each a link that opens the file at its line. A long list shows its
// first five and a link to the rest; once asked for, every page shows, scrolling past 140
// points.
class HintPages final : public QWidget {
    Q_OBJECT

public:
    static constexpr int cut = 5;

    HintPages(std::vector<HugoReport::Page> pages,
              std::function<void(const HugoReport::Page&)> open, QWidget* parent = nullptr);

    // How many pages show, and the title of the link to the rest (empty when none).
    struct Shown {
        int pages = 0;
        QString more;
        bool operator==(const Shown&) const = default;
    };
    static Shown shown(int count, bool showsAll);
    // A page link's tooltip.
    static QString tooltip(const HugoReport::Page& page);

    bool showsAll() const { return m_showsAll; }
    void showAll();

private:
    void rebuild();

    std::vector<HugoReport::Page> m_pages;
    std::function<void(const HugoReport::Page&)> m_open;
    bool m_showsAll = false;
    QWidget* m_body = nullptr;
};

}  // namespace quorlen

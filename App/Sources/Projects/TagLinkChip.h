#pragma once

#include "Panel/Clickable.h"
#include "Paths/RootPath.h"

#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

class QMenu;

namespace quorlen {

class IndexSnapshot;
class Library;

// A tag that points at a project, as a small menu button: redirect it to another project, or
// unlink it so that it means none. Both go through the library and show once its next snapshot
// comes.
class TagLinkChip final : public Clickable {
    Q_OBJECT

public:
    using Target = std::pair<QString, RootPath>;

    TagLinkChip(const QString& tag, const RootPath& project, Library& library,
                QWidget* parent = nullptr);

    // The projects the tag may be pointed at instead, by their picker names and in the
    // picker's order: never its own project, a vault-only project or a folder that is none.
    static std::vector<Target> targets(const IndexSnapshot* snapshot, const RootPath& project);
    // The chip's menu as it would open now.
    std::unique_ptr<QMenu> menu() const;
    const QString& tag() const { return m_tag; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_tag;
    RootPath m_project;
    QPointer<Library> m_library;
};

}  // namespace quorlen

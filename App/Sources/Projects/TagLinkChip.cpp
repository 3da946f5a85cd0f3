/*
 * Draws a tag as a small text button whose menu points the tag at another project or unlinks it.
 * The menu is built afresh whenever the button is clicked, from the library's snapshot at that
 * moment, with targets choosing the projects on offer. The chip keeps its own text and tag
 * whatever is chosen, since the actions only call the library.
 */
#include "Projects/TagLinkChip.h"

#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

TagLinkChip::TagLinkChip(const QString& tag, const RootPath& project, Library& library,
                         QWidget* parent)
    : Clickable(parent), m_tag(tag), m_project(project), m_library(&library)
{
    setText(u'#' + tag);
    setToolTip(u"Unlink or redirect #"_s + tag);
    setAccessibleName(u'#' + tag);
    setAccessibleRole(QAccessible::ButtonMenu);
    setFont(Typeface::sized(12));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this,
            [this] { PopupMenu::show(menu(), mapToGlobal(QPoint(0, height()))); });
}

std::vector<TagLinkChip::Target> TagLinkChip::targets(const IndexSnapshot* snapshot,
                                                      const RootPath& project)
{
    std::vector<Target> kept;
    // Without a snapshot there is nothing to offer, and menu then leaves out the redirect part and
    // its separator.
    if (!snapshot) return kept;
    for (const auto& [name, scope] : TaskList::scopes(*snapshot)) {
        if (!scope.isProject() || scope.project == project) continue;
        const auto info = snapshot->project(scope.project);
        // A scope whose project the snapshot does not know is dropped here too.
        if (!info || info->project.isVaultOnly()) continue;
        kept.emplace_back(name, scope.project);
    }
    return kept;
}

std::unique_ptr<QMenu> TagLinkChip::menu() const
{
    auto made = std::make_unique<QMenu>();
    // The actions capture copies and this guarded pointer, not the chip: a choice still works if
    // the chip is deleted while its menu is open, and does nothing if the library is gone.
    const QPointer<Library> library = m_library;
    const QString tag = m_tag;
    const auto snapshot = library ? library->snapshot() : nullptr;
    const auto found = targets(snapshot.get(), m_project);
    if (!found.empty()) {
        QMenu* redirect = made->addMenu(u"Redirect to"_s);
        for (const auto& [name, target] : found) {
            QAction* action = redirect->addAction(name);
            action->setData(target.root + u'/' + target.path);
            QObject::connect(action, &QAction::triggered, [library, tag, target] {
                if (library) library->redirectTag(tag, target);
            });
        }
        made->addSeparator();
    }
    QObject::connect(made->addAction(u"Unlink #"_s + tag), &QAction::triggered, [library, tag] {
        if (library) library->unlinkTag(tag);
    });
    return made;
}

QSize TagLinkChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up with one pixel to spare, so the text's end is not cut: a width of 40.2 gives 42.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 1,
                 int(std::ceil(metrics.height())));
}

void TagLinkChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(chromeColor(*this, Palette::Name::sage));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace quorlen

/*
 * Shows the saved sections of one reference file as a rounded card of rows under a heading that
 * opens the file. The constructor takes the items, and build() turns them into one ItemSection
 * whose rows copy their item through the controller. When the controller reports a change in what
 * is copied, each row kept in m_rows is told its new state, without a rebuild.
 */
#include "Clipboard/SavedCard.h"

#include "Clipboard/SavedRow.h"
#include "Panel/ChromeLook.h"
#include "Rows/ItemSection.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

SavedCard::SavedCard(RootPath project, std::vector<ReferenceFile::Item> items, bool allCopies,
                     ClipboardController& clipboard, std::function<void(const RootPath&)> openFile,
                     QWidget* parent)
    : QWidget(parent),
      m_project(std::move(project)),
      m_items(std::move(items)),
      m_allCopies(allCopies),
      m_clipboard(clipboard),
      m_openFile(std::move(openFile))
{
    setObjectName(u"savedCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 10);
    // A copy's mark comes and goes 1.2 seconds later: only the rows' details change.
    connect(&m_clipboard, &ClipboardController::copiedChanged, this, [this] {
        for (SavedRow* row : m_rows) row->setCopied(m_clipboard.isCopied(row->item(), m_project));
    });
    build();
}

void SavedCard::build()
{
    // The rows live inside the section, so the list of pointers to them must be emptied along with
    // it.
    delete m_section;
    m_rows.clear();
    const QPointer<SavedCard> self(this);
    const RootPath file = m_clipboard.referenceFile(m_project);
    ItemSection::Fields fields;
    fields.heading.title = u"Saved"_s;
    fields.heading.source = file.path;
    fields.heading.onOpenSource = [self, file] {
        if (self && self->m_openFile) self->m_openFile(file);
    };
    // Makes the column of rows and notes each one in m_rows, which the copiedChanged handler
    // walks; a row left out of that list would not follow the "Copied" mark.
    fields.rows = [self]() -> QWidget* {
        auto* rows = new QWidget;
        auto* column = new QVBoxLayout(rows);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const ReferenceFile::Item& item : self->m_items) {
            auto* row =
                new SavedRow(item, self->m_clipboard.isCopied(item, self->m_project), [self, item] {
                    if (self) self->m_clipboard.copy(item, self->m_project, self->m_allCopies);
                });
            column->addWidget(row);
            self->m_rows.push_back(row);
        }
        return rows;
    };
    m_section = new ItemSection(std::move(fields), this);
    layout()->addWidget(m_section);
}

void SavedCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, chromeColor(*this, Palette::Name::surface));
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.drawPath(shape);
}

}  // namespace quorlen

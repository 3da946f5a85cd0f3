/*
 * Lets the user gather folders in the flow and shows the current list. The tiles, the Add Folder
 * button, the drop box and the remove buttons only call the flow; its foldersChanged signal then
 * runs showFolders(), which rebuilds the rows and switches the page between its empty and filled
 * look. The page holds no list of its own.
 */
#include "Welcome/FoldersStep.h"

#include "Welcome/AddWay.h"
#include "Welcome/FolderDropBox.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomeParts.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

// The flow is kept by reference and must outlive the page.
FoldersStep::FoldersStep(WelcomeFlow& flow, QWidget* parent)
    : QWidget(parent), m_flow(flow), m_tiles(new QWidget(this)), m_box(new FolderDropBox(this))
{
    setObjectName(u"foldersStep"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(WelcomeParts::title(
        u"Choose the folders you work in"_s,
        u"Code, notes, and blogs. Quorlen finds the projects, tasks, and ideas already in them."_s,
        this));

    auto* tiles = new QHBoxLayout(m_tiles);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(10);
    auto* many = new AddWay(
        u"folder"_s, u"A folder of projects"_s,
        u"Like ~/projects. Every repo, vault, and site inside is added at once."_s, m_tiles);
    auto* single = new AddWay(
        u"square.stack"_s, u"Projects one at a time"_s,
        u"Only the folders you pick are read, so there's nothing to filter later."_s, m_tiles);
    for (AddWay* tile : {many, single}) {
        // Equal stretch gives the tiles the same width. Aligned to the top, the one with the
        // shorter text keeps its own height instead of being stretched to match the other.
        tiles->addWidget(tile, 1, Qt::AlignTop);
        // Both tiles open the same picker; they differ only in what they tell the user.
        connect(tile, &QAbstractButton::clicked, this, [this] { m_flow.chooseFolders(); });
    }
    column->addWidget(m_tiles);

    m_rows = new QVBoxLayout;
    m_rows->setSpacing(4);
    // The rows go in ahead of the drop line, which therefore stays below the last folder.
    m_box->column().addLayout(m_rows);
    m_line = new WelcomeLabel(QString(), {14, QFont::Normal, Palette::Name::faint}, m_box);
    m_line->setObjectName(u"dropLine"_s);
    m_line->setAlignment(Qt::AlignCenter);
    m_box->column().addWidget(m_line);
    connect(m_box, &FolderDropBox::dropped, this,
            [this](const QList<QUrl>& urls) { m_flow.add(urls); });
    column->addWidget(m_box);

    column->addWidget(
        new WelcomeLabel(u"Read on this computer. Nothing is written until you ask."_s,
                         {12, QFont::Normal, Palette::Name::faint}, this));
    QHBoxLayout* buttons = WelcomeParts::buttons(*column);
    m_addFolder = WelcomeParts::button(*buttons, u"Add Folder…"_s, u"Choose more folders"_s, this);
    connect(m_addFolder, &QPushButton::clicked, this, [this] { m_flow.chooseFolders(); });
    m_continue =
        WelcomeParts::button(*buttons, u"Continue"_s, u"Go on to the defaults (Return)"_s, this);
    m_continue->setDefault(true);
    connect(m_continue, &QPushButton::clicked, this,
            [this] { m_flow.setStep(WelcomeFlow::Step::defaults); });

    connect(&m_flow, &WelcomeFlow::foldersChanged, this, &FoldersStep::showFolders);
    // Must come last, since it uses the rows, the drop line and both buttons made above.
    showFolders();
}

void FoldersStep::showFolders()
{
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        // This can run inside the click of a remove button, when the flow announces the change at
        // once. Deleting the row right away would destroy the button whose signal is still being
        // handled.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    const bool empty = m_flow.folders().isEmpty();
    for (const QUrl& folder : m_flow.folders()) {
        auto* row = new QWidget(m_box);
        row->setObjectName(u"folderRow"_s);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // Without the cleaning, a trailing slash would leave the remove button with no folder
        // name: "/home/me/notes/" has to become "/home/me/notes" to give "notes".
        const QString local = QDir::cleanPath(folder.toLocalFile());
        auto* path = new WelcomeLabel(WelcomeParts::path(local),
                                      {13, QFont::Normal, Palette::Name::text, true, false}, row);
        path->setObjectName(u"folderPath"_s);
        line->addWidget(path, 1);
        auto* remove = WelcomeParts::removeButton(u"Remove "_s + QFileInfo(local).fileName(), row);
        // The folder is captured by value because the click comes long after the loop variable is
        // gone.
        connect(remove, &QToolButton::clicked, this, [this, folder] { m_flow.remove(folder); });
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
    // With no folder the tiles show, Add Folder is hidden and Continue is disabled; the first
    // folder turns all three around, so the next step can't be reached from here with an empty
    // list.
    m_tiles->setVisible(empty);
    m_line->setFullText(empty ? u"Or drop folders here"_s : u"Drop more here"_s);
    m_line->setMinimumHeight(empty ? 44 : 30);
    m_addFolder->setVisible(!empty);
    m_continue->setEnabled(!empty);
    // Sent after the rows and visibility are settled, so a listener sees the new size needs.
    emit resized();
}

}  // namespace quorlen

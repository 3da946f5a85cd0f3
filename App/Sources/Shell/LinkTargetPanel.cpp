#include "Shell/LinkTargetPanel.h"

#include "Model/Reply.h"

#include <QDir>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace quorlen::LinkTargetPanel {

QFuture<std::optional<QUrl>> choose(QWidget* parent, const FolderLink& link)
{
    auto* panel = new QFileDialog(parent);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setDirectory(QDir::cleanPath(link.target.toLocalFile()));
    panel->setLabelText(QFileDialog::Accept, u"Follow"_s);
    panel->setWindowTitle(link.path + u"/ points here. Follow it to watch this folder too."_s);

    // The panel answers once: with the folder chosen, or none when it closes any other way
    // (its future is also finished, as cancelled, if the panel goes with its parent).
    Reply<std::optional<QUrl>> reply;
    auto answered = std::make_shared<bool>(false);
    QObject::connect(panel, &QFileDialog::finished, panel, [panel, reply, answered](int result) {
        if (*answered) return;
        *answered = true;
        const QList<QUrl> chosen = panel->selectedUrls();
        if (result == QDialog::Accepted && !chosen.isEmpty())
            reply(chosen.first());
        else
            reply(std::nullopt);
    });
    if (parent) parent->activateWindow();
    panel->open();
    return reply.future();
}

}  // namespace quorlen::LinkTargetPanel

// quorlen_workspace_gen [--notes N] [--seed S] [--heavy | --stress] [--small] FOLDER
//
// Writes the generated workspace into FOLDER (which should be empty) and prints what it wrote
// as one JSON line: files, bytes, checkbox and tagged lines, and the lines with #p0 and
// #focus. --heavy gives a heavy user's tag rates (about 280 lines with #p0, three with
// #focus); --stress a quarter of the item lines with #p0 or #focus; --small a folder of ten
// files (one project and five daily notes).
#include "WorkspaceCorpus.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

using quorlen::bench::WorkspaceCorpus;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    WorkspaceCorpus::Shape shape;
    QString folder;
    const auto usage = [] {
        QTextStream(stderr) << "usage: quorlen_workspace_gen [--notes N] [--seed S] "
                               "[--heavy | --stress] [--small] FOLDER\n";
        return 2;
    };
    std::optional<int> notes;
    std::optional<unsigned> seed;
    bool small = false;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        bool ok = true;
        if (argument == QLatin1String("--notes") && !arguments.isEmpty())
            notes = arguments.takeFirst().toInt(&ok);
        else if (argument == QLatin1String("--seed") && !arguments.isEmpty())
            seed = arguments.takeFirst().toUInt(&ok);
        else if (argument == QLatin1String("--heavy"))
            shape = WorkspaceCorpus::Shape::heavy();
        else if (argument == QLatin1String("--stress"))
            shape = WorkspaceCorpus::Shape::stress();
        else if (argument == QLatin1String("--small"))
            small = true;
        else if (!argument.startsWith(QLatin1String("--")) && folder.isEmpty())
            folder = argument;
        else
            ok = false;
        if (!ok) return usage();
    }
    if (folder.isEmpty()) return usage();
    if (small) {
        shape.notes = 10;
        shape.projects = 1;
        shape.docsPerProject = 0;
        shape.posts = 0;
        shape.dailyNotes = 5;
        // So few lines hold no even share of a few hundred.
        if (shape.p0Lines) shape.p0Lines = 2;
        shape.focusLines = std::min(shape.focusLines, 1);
    }
    if (notes) shape.notes = *notes;
    if (seed) shape.seed = *seed;
    const WorkspaceCorpus corpus = WorkspaceCorpus::write(folder, shape);
    const QJsonObject facts{{QStringLiteral("files"), corpus.files},
                            {QStringLiteral("bytes"), corpus.bytes},
                            {QStringLiteral("taskLines"), corpus.taskLines},
                            {QStringLiteral("taggedLines"), corpus.taggedLines},
                            {QStringLiteral("p0Lines"), corpus.p0Lines},
                            {QStringLiteral("focusLines"), corpus.focusLines}};
    QTextStream(stdout) << QJsonDocument(facts).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}

/*
 * Words a folder's state in two forms, a single line for its card and a list of problems for its
 * row, and paints the first. The line is kept as facts and issues, and the length of the facts is
 * the only record of where the colour changes. `show` replaces the line and everything derived
 * from it; painting then cuts the joined text to the width there is and works out which part each
 * remaining character came from.
 */
#include "Settings/FolderStatus.h"

#include "Panel/ChromeLook.h"
#include "Settings/DisplayPath.h"
#include "Settings/SettingsType.h"

#include <QFontMetrics>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString dot = u" · "_s;

QString notDownloaded(qint64 count)
{
    return FolderStatus::counted(count, u"file"_s) + u" not downloaded"_s;
}

QString inConfig(qsizetype count)
{
    return FolderStatus::counted(count, u"problem"_s) + u" in .quorlen.toml"_s;
}

}  // namespace

// Adds an "s" for every count but 1, so 0 gives "0 files"; the word has to form its plural that
// way.
QString FolderStatus::counted(qint64 count, const QString& word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_s);
}

FolderStatus::Line FolderStatus::line(const Library::Root& root, const std::optional<QString>& kind)
{
    const RootInfo& info = root.info;
    // Nothing else is said of such a folder: the facts stay empty, which makes the whole line
    // amber, and the reason goes to the tooltip.
    if (info.unavailable) return Line{{}, u"Isn't available"_s, *info.unavailable, true};
    QStringList facts;
    // A project's kind wins over the vault mark, so a vault with a kind shows only the kind.
    if (kind)
        facts << *kind;
    else if (root.isVault)
        facts << u"Obsidian vault"_s;
    if (info.hasConfig) facts << u".quorlen.toml"_s;
    if (info.followedFrom)
        facts << u"followed from "_s + DisplayPath::of(*info.followedFrom) + u'/';
    QStringList issues;
    if (info.evictedFiles > 0) issues << notDownloaded(info.evictedFiles);
    if (!info.configProblems.isEmpty()) issues << inConfig(info.configProblems.size());

    Line line;
    line.facts = facts.join(dot);
    // Whichever fact comes first starts the line, so "followed from" becomes "Followed from"; a
    // leading ".quorlen.toml" has no letter to raise.
    if (!line.facts.isEmpty()) line.facts[0] = line.facts[0].toUpper();
    // The separator belongs to the issues, so that the facts' length is exactly where amber
    // begins.
    if (!issues.isEmpty()) line.issues = (facts.isEmpty() ? QString() : dot) + issues.join(dot);
    line.tooltip = info.configProblems.join(u'\n');
    return line;
}

// Unlike `line`, this doesn't stop at an unavailable folder but gathers each problem, one a line.
std::optional<QString> FolderStatus::problems(const Library::Root& root)
{
    const RootInfo& info = root.info;
    QStringList lines;
    if (info.unavailable) lines << u"Isn't available: "_s + *info.unavailable;
    if (info.evictedFiles > 0) lines << notDownloaded(info.evictedFiles);
    if (!info.configProblems.isEmpty())
        lines << inConfig(info.configProblems.size()) + u": "_s + info.configProblems.join(u"; "_s);
    if (lines.isEmpty()) return std::nullopt;
    return lines.join(u'\n');
}

FolderStatus::FolderStatus(const Library::Root& root, const std::optional<QString>& kind,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"folderStatus"_s);
    QFont small = font();
    small.setPointSizeF(SettingsType::settings(12));
    setFont(small);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    show(root, kind);
}

void FolderStatus::show(const Library::Root& root, const std::optional<QString>& kind)
{
    m_line = line(root, kind);
    setToolTip(m_line.tooltip);
    setAccessibleName(m_line.text());
    setVisible(!m_line.empty());
    // The size hint comes from the text, so the layout has to ask again.
    updateGeometry();
    update();
}

QSize FolderStatus::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_line.text()) + 2, metrics.height()};
}

QSize FolderStatus::minimumSizeHint() const
{
    // No minimum width: the layout may squeeze the line, and painting cuts it to fit.
    return {0, QFontMetrics(font()).height()};
}

void FolderStatus::paintEvent(QPaintEvent*)
{
    // One line cut in the middle; each character keeps the colour of the part it came from.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const QString full = m_line.text();
    const QString shown = metrics.elidedText(full, Qt::ElideMiddle, width());
    // Where the ellipsis stands, or -1 when the whole line fits.
    const qsizetype cut = shown == full ? -1 : shown.indexOf(QChar(0x2026));
    const qsizetype split = m_line.facts.size();
    struct Run {
        QString text;
        bool amber;
    };
    std::vector<Run> runs;
    const auto put = [&](const QString& text, bool amber) {
        if (text.isEmpty()) return;
        // Neighbouring pieces of one colour are joined and drawn as one text.
        if (!runs.empty() && runs.back().amber == amber)
            runs.back().text += text;
        else
            runs.push_back({text, amber});
    };
    if (cut < 0) {
        put(full.left(split), false);
        put(full.mid(split), true);
    } else {
        const QString head = shown.left(cut);
        const QString tail = shown.mid(cut + 1);
        // Where the tail begins in the full text. With "Obsidian vault · 2 files not downloaded",
        // 39 characters split at 14, cut to "Obsidi…nloaded": the tail has 7, so it starts at 32,
        // past the split, and is all amber, while the head stays dim.
        const qsizetype tailStart = full.size() - tail.size();
        put(head.left(split), false);
        put(head.mid(split), true);
        // The ellipsis takes the colour of the character it replaced first; in that example 6 is
        // before 14, so it is dim.
        put(QString(QChar(0x2026)), cut >= split);
        // A tail that starts before the split has facts left: one starting at 10 with the split at
        // 14 keeps 4 dim characters.
        put(tail.left(std::max<qsizetype>(0, split - tailStart)), false);
        put(tail.mid(std::max<qsizetype>(0, split - tailStart)), true);
    }
    const QColor dim = chromeColor(*this, Palette::Name::dim);
    const QColor amber = chromeColor(*this, Palette::Name::amber);
    int x = 0;
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    for (const Run& run : runs) {
        painter.setPen(run.amber || m_line.unavailable ? amber : dim);
        painter.drawText(x, baseline, run.text);
        x += metrics.horizontalAdvance(run.text);
    }
}

}  // namespace quorlen

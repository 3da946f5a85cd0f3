#include "Scan/FileReader.h"

#include "Markdown/MarkdownDocument.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/PostFacts.h"
#include "Parsers/TaskFormat.h"
#include "Scan/Sha256.h"
#include "Text/TextFile.h"

namespace quorlen {

namespace {

QString dayText(const FrontMatter::DateComponents& day)
{
    return QStringLiteral("%1-%2-%3")
        .arg(day.year, 4, 10, QLatin1Char('0'))
        .arg(day.month, 2, 10, QLatin1Char('0'))
        .arg(day.day, 2, 10, QLatin1Char('0'));
}

QString lowerExtension(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView name = slash < 0 ? path : path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toString().toLower();
}

}  // namespace

FileReader::FileReader(const Store& store, const IndexSettings& settings, const RootContext& root,
                       const ScanFileSystem& fileSystem)
    : m_store(&store), m_settings(&settings), m_root(&root), m_fileSystem(&fileSystem)
{
}

FileStamp FileReader::stampOf(const FileRecord& record)
{
    return {record.inode, record.mtime, record.size, record.hash, record.evicted};
}

bool FileReader::unchanged(const FileStat& stat, const std::optional<FileStamp>& existing,
                           bool reparse)
{
    // An unordered mtime comparison (NaN) counts as a change.
    return existing && !reparse && !stat.isDataless && !existing->evicted &&
           existing->inode == qint64(stat.inode) && existing->mtime == stat.mtime &&
           existing->size == stat.size;
}

std::expected<FileReader::Outcome, DatabaseError> FileReader::read(
    const QString& path, const FileStat& stat, const std::optional<FileStamp>& existing,
    bool reparse, const QDateTime& moment) const
{
    Outcome outcome;
    outcome.path = path;
    const qint64 inode = qint64(stat.inode);
    auto restamp = [&](bool evicted) {
        outcome.action = Outcome::Action::restamp;
        outcome.restamp = {path, inode, stat.mtime, stat.size, evicted};
    };

    // Content not on the disk: never read it.
    if (stat.isDataless) {
        if (!existing) {
            FileRecord record;
            record.rootID = m_root->id;
            record.path = path;
            record.inode = inode;
            record.mtime = stat.mtime;
            record.size = stat.size;
            record.evicted = true;
            auto save = m_store->prepare(std::move(record), std::vector<Item>(), true, moment);
            if (!save) return std::unexpected(save.error());
            outcome.action = Outcome::Action::save;
            outcome.save = std::move(*save);
            outcome.changed = true;
        } else if (!existing->evicted) {
            restamp(true);
        }
        return outcome;
    }

    if (unchanged(stat, existing, reparse)) return outcome;

    auto bytes = m_fileSystem->read(m_root->absolute(path));
    if (!bytes) return outcome;  // left as stored; the next walk or batch decides again
    const QByteArray hash = sha256(*bytes);

    // Touched but not changed: the new stat, the stored items kept.
    if (existing && !reparse && !existing->evicted && existing->hash && *existing->hash == hash) {
        restamp(false);
        return outcome;
    }

    auto text = TextFile::decode(*bytes);
    // From here on the text stands for the bytes: a big file is not held twice over.
    *bytes = QByteArray();
    // Decoding UTF-8 makes room for one character a byte; text that is not ASCII needs less (a
    // letter of two or three bytes is one character), so it gives the rest back before the
    // parse, which holds it throughout.
    if (text) text->text.squeeze();
    if (!text) {
        if (existing) {
            outcome.action = Outcome::Action::forget;
            outcome.changed = true;
        }
        return outcome;
    }

    auto [record, items] = parse(path, std::move(text->text));
    record.inode = inode;
    record.mtime = stat.mtime;
    record.size = stat.size;
    record.hash = hash;
    // Handed over, not copied: a big file's items are let go as their rows are made, and its
    // record (with every heading) is not copied.
    auto save = m_store->prepare(std::move(record), std::move(items), !existing, moment);
    if (!save) return std::unexpected(save.error());
    outcome.action = Outcome::Action::save;
    outcome.save = std::move(*save);
    outcome.changed = true;
    return outcome;
}

std::pair<FileRecord, std::vector<Item>> FileReader::parse(const QString& path, QString text) const
{
    // The lines take over the text's buffer: the text is held once, through the parse.
    const MarkdownDocument document(std::move(text));
    const std::vector<TaskFormat>& custom = m_root->config.tasks;
    const TaskFormat format = TaskFormat::resolve(path, custom, m_settings->wellKnownOff);
    ParsedDocument parsed = DocumentParser::parse(document, path, format);

    std::vector<Item> items = std::move(parsed.items);
    if (TaskFormat::isChangelog(path, custom) &&
        !m_settings->readsChangelog(RootPath{m_root->id, path}))
        items.clear();
    if (m_settings->isReferenceFile(path)) items.clear();

    FileRecord record;
    record.rootID = m_root->id;
    record.path = path;
    record.shape = toRaw(parsed.shape);
    if (const auto& front = parsed.frontMatter) {
        for (const QString& key : {QStringLiteral("reviewed"), QStringLiteral("updated")}) {
            if (auto day = front->day(key)) {
                record.reviewedKey = key;
                record.reviewedDay = dayText(*day);
                break;
            }
        }
        record.declaresProject = front->field(u"project") != nullptr;
        record.post = PostFacts::make(*front);
        if (record.post && parsed.titleFocus) record.post->titleFocus = true;
    }
    if (parsed.plan) {
        std::vector<PlanPhaseRecord> phases;
        for (const Plan::Phase& phase : parsed.plan->phases)
            phases.push_back({phase.name, qint64(phase.line), phase.done, phase.total});
        record.plan = std::move(phases);
    }
    if (parsed.focusLine) record.focusLine = qint64(*parsed.focusLine);
    if (!items.empty() && !parsed.headings.empty()) record.headings = std::move(parsed.headings);
    const QString extension = lowerExtension(path);
    if (extension == u"md" || extension == u"markdown") record.note = parsed.note;
    return {std::move(record), std::move(items)};
}

}  // namespace quorlen

#include "Scan/FileReader.h"

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/FrontMatter.h"
#include "Parsers/PostFacts.h"
#include "Parsers/TaskFormat.h"
#include "Scan/Sha256.h"
#include "Text/TextFile.h"

namespace quorlen {

namespace {

// The size from which a file is parsed over its bytes rather than decoded whole.
constexpr qsizetype readOverBytesFrom = 1024 * 1024;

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

// Whether the file's items are kept: a changelog only when the folder reads it, a reference
// file never.
bool keepsItems(const IndexSettings& settings, const RootContext& root, const QString& path)
{
    if (TaskFormat::isChangelog(path, root.config.tasks) &&
        !settings.readsChangelog(RootPath{root.id, path}))
        return false;
    return !settings.isReferenceFile(path);
}

// The record a parse gives (stat and hash left for the caller); its headings only go with items.
FileRecord recordOf(const RootContext& root, const QString& path, ParsedDocument& parsed,
                    bool hasItems)
{
    FileRecord record;
    record.rootID = root.id;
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
        std::optional<PostFacts> post = PostFacts::make(*front);
        if (post && parsed.titleFocus) post->titleFocus = true;
        record.post = post;
    }
    if (parsed.plan) {
        std::vector<PlanPhaseRecord> phases;
        for (const Plan::Phase& phase : parsed.plan->phases)
            phases.push_back({phase.name, qint64(phase.line), phase.done, phase.total});
        record.plan = std::move(phases);
    }
    if (parsed.focusLine) record.focusLine = qint64(*parsed.focusLine);
    if (hasItems && !parsed.headings.empty()) record.headings = std::move(parsed.headings);
    const QString extension = lowerExtension(path);
    if (extension == u"md" || extension == u"markdown") record.note = parsed.note;
    return record;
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

std::expected<ScanFileSystem::Described, int> FileReader::readDescribed(
    const QString& path, ScanFileSystem::HeldFolder* near) const
{
    if (!near || m_root->liesElsewhere(path))
        return m_fileSystem->readDescribed(m_root->absolute(path));
    const qsizetype slash = path.lastIndexOf(u'/');
    const QStringView folder = slash < 0 ? QStringView() : QStringView(path).left(slash);
    if (!near->holds(folder)) near->hold(folder, m_root->within(folder));
    return m_fileSystem->readDescribed(*near, QStringView(path).mid(slash + 1));
}

std::expected<FileReader::Outcome, DatabaseError> FileReader::read(
    const QString& path, const FileStat& listed, const std::optional<FileStamp>& existing,
    bool reparse, const QDateTime& moment, ScanFileSystem::HeldFolder* near) const
{
    Outcome outcome;
    outcome.path = path;
    // A file listed with its kind alone is described as it is opened.
    FileStat stat = listed;
    std::optional<QByteArray> content;
    if (listed.size < 0) {
        auto described = readDescribed(path, near);
        if (!described) return outcome;  // left as stored; the next walk or batch decides again
        stat = described->stat;
        content = std::move(described->bytes);
    }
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

    auto bytes = content ? std::expected<QByteArray, int>(std::move(*content))
                         : m_fileSystem->read(m_root->absolute(path), stat.size);
    if (!bytes) return outcome;  // left as stored; the next walk or batch decides again
    const QByteArray hash = sha256(*bytes);

    // Touched but not changed: the new stat, the stored items kept.
    if (existing && !reparse && !existing->evicted && existing->hash && *existing->hash == hash) {
        restamp(false);
        return outcome;
    }

    FileRecord stamp;
    stamp.inode = inode;
    stamp.mtime = stat.mtime;
    stamp.size = stat.size;
    stamp.hash = hash;
    const auto saved =
        [&](std::expected<FileSave, DatabaseError> save) -> std::expected<Outcome, DatabaseError> {
        if (!save) return std::unexpected(save.error());
        outcome.action = Outcome::Action::save;
        outcome.save = std::move(*save);
        outcome.changed = true;
        // Moved, not copied: it is not used again, and it holds every row of the file.
        return std::move(outcome);
    };

    // A big file of UTF-8 text is read over its bytes, its lines kept as places in them: it is
    // held once through the parse, not also as UTF-16 text and a line object a line. A small
    // file reads faster decoded whole (its lines share one buffer, where each line made from the
    // bytes is a string of its own, made again on each pass), and its memory matters little.
    if (auto document =
            bytes->size() >= readOverBytesFrom ? Utf8Document::read(*bytes) : std::nullopt) {
        *bytes = QByteArray();
        return saved(
            prepareDocument(path, std::move(document), std::move(stamp), !existing, moment));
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

    return saved(prepareText(path, std::move(text->text), std::move(stamp), !existing, moment));
}

std::pair<FileRecord, std::vector<Item>> FileReader::parse(const QString& path, QString text) const
{
    // The lines take over the text's buffer: the text is held once, through the parse.
    const MarkdownDocument document(std::move(text));
    const TaskFormat format =
        TaskFormat::resolve(path, m_root->config.tasks, m_settings->wellKnownOff);
    ParsedDocument parsed = DocumentParser::parse(document, path, format);

    std::vector<Item> items = std::move(parsed.items);
    if (!keepsItems(*m_settings, *m_root, path)) items.clear();
    FileRecord record = recordOf(*m_root, path, parsed, !items.empty());
    return {std::move(record), std::move(items)};
}

std::expected<FileSave, DatabaseError> FileReader::prepareText(const QString& path, QString text,
                                                               FileRecord stamp, bool isNew,
                                                               const QDateTime& moment) const
{
    // The lines take over the text's buffer: the text is held once, through the parse.
    std::optional<MarkdownDocument> document(std::in_place, std::move(text));
    return prepareDocument(path, std::move(document), std::move(stamp), isNew, moment);
}

template <typename Document>
std::expected<FileSave, DatabaseError> FileReader::prepareDocument(const QString& path,
                                                                   std::optional<Document> document,
                                                                   FileRecord stamp, bool isNew,
                                                                   const QDateTime& moment) const
{
    const TaskFormat format =
        TaskFormat::resolve(path, m_root->config.tasks, m_settings->wellKnownOff);
    const bool keeps = keepsItems(*m_settings, *m_root, path);

    // The items become rows a few at a time as the parse makes them, made exactly as a whole
    // file's are: a big file's items are never all held, only their packed rows.
    constexpr size_t batchSize = 1024;
    FileRecord file;
    file.rootID = m_root->id;
    file.path = path;
    PreparedItemRows rows;
    std::vector<Item> batch;
    std::optional<DatabaseError> failed;
    const auto flush = [&] {
        if (batch.empty() || failed) return;
        auto made = m_store->prepare(file, std::move(batch), isNew, moment);
        batch = std::vector<Item>();
        if (!made) {
            failed = made.error();
            return;
        }
        for (const FileSave::ItemRow& row : *made->items) rows.append(row);
    };
    ParsedDocument parsed = DocumentParser::parse(*document, path, format, [&](Item&& item) {
        if (!keeps || failed) return;
        batch.push_back(std::move(item));
        if (batch.size() == batchSize) flush();
    });
    if (failed) return std::unexpected(*failed);
    // What the parse found is whole: the file's text and lines go before the record is encoded,
    // which with a big file's headings is not small.
    document.reset();

    FileRecord record = recordOf(*m_root, path, parsed, !rows.empty() || !batch.empty());
    record.inode = stamp.inode;
    record.mtime = stamp.mtime;
    record.size = stamp.size;
    record.hash = std::move(stamp.hash);
    // Items that fit one batch (most files' do) make their rows with the record, as before.
    if (rows.empty()) return m_store->prepare(std::move(record), std::move(batch), isNew, moment);
    flush();
    if (failed) return std::unexpected(*failed);
    rows.squeeze();
    auto save = m_store->prepare(std::move(record), std::vector<Item>(), isNew, moment);
    if (!save) return save;
    save->items = std::move(rows);
    return save;
}

}  // namespace quorlen

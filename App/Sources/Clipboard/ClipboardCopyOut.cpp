// Copying copies out of the history: the app's one clipboard format, its own-write marks, the
// "Copied" flashes, the text a copy copies as and what clicking it opens.
#include "Clipboard/ClipboardController.h"

#include "Clipboard.h"
#include "Clipboard/LinkCleaner.h"
#include "Clipboard/RichText.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>

namespace quorlen {

namespace {

const QString kMarkdownStyle = QStringLiteral("clipboard.markdownStyle");

// Covers LF, VT, FF and CR (0x0A to 0x0D), then NEL and the Unicode line and paragraph separators,
// so text broken by any of them is not taken for a one-line path.
bool hasLineBreak(QStringView text)
{
    return std::ranges::any_of(text, [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
    });
}

}  // namespace

// The image as it goes out with its effective choices: the kept file itself when neither
// changes it, else halved and encoded again (JPEG at quality 85, 72 DPI either way).
std::optional<std::pair<QByteArray, QString>> ClipboardController::rendered(const ClipImage& image)
{
    QFile file(image.path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray data = file.readAll();
    const ClipImage::Options options = image.effective();
    const bool isJpeg = image.type == u"jpeg";
    // Without halving, a file is encoded again only when JPEG is wanted and it is not one yet. A
    // kept JPEG with the JPEG choice off also goes out unchanged, under its own type.
    if (!options.half && (options.jpeg ? isJpeg : true))
        return std::pair{data, isJpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")};
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAutoTransform(options.half);
    QImage decoded = reader.read();
    if (decoded.isNull()) return std::nullopt;
    // Whole-number halving turns 1001 x 601 into a 500 x 300 box, and the floor of 1 keeps a
    // one-pixel side from asking for size 0. The aspect ratio is kept inside that box.
    if (options.half)
        decoded =
            decoded.scaled(std::max(1, decoded.width() / 2), std::max(1, decoded.height() / 2),
                           Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Qt stores dots per metre: 72 / 0.0254 is about 2834.6, rounded to 2835.
    const int dpm = qRound(72.0 / 0.0254);
    decoded.setDotsPerMeterX(dpm);
    decoded.setDotsPerMeterY(dpm);
    QByteArray out;
    QBuffer target(&out);
    target.open(QIODevice::WriteOnly);
    QImageWriter writer(&target, options.jpeg ? "jpeg" : "png");
    if (options.jpeg) writer.setQuality(85);
    if (!writer.write(decoded)) return std::nullopt;
    return std::pair{out,
                     options.jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png")};
}

// Offers the same text in several forms, so the receiving program can take the richest one it
// knows. The RTF form is left out when the HTML cannot be read back into runs, and the scope only
// when there is none.
std::unique_ptr<QMimeData> ClipboardController::item(const QString& text,
                                                     const std::optional<QString>& scope)
{
    auto data = std::make_unique<QMimeData>();
    const QByteArray utf8 = text.toUtf8();
    data->setData(ClipTypes::plainUtf8, utf8);
    data->setData(ClipTypes::plain, utf8);
    const QString html = ClipFormats::html(text);
    data->setData(ClipTypes::html, html.toUtf8());
    // The RTF form is made from the HTML, so both carry the same emphasis and links.
    if (const auto runs = RichText::fromHtml(html))
        data->setData(ClipTypes::rtf, RichText::toRtf(*runs));
    if (scope) data->setData(ClipTypes::scope, scope->toUtf8());
    return data;
}

// Text goes out as its transformed result together with the folder of its project; media takes its
// own route, as it has no text to transform.
void ClipboardController::copy(const Entry& entry)
{
    if (entry.media) {
        copyMedia(entry);
        return;
    }
    writeOwn(item(result(entry), folderOf(entry.project)));
    flash(m_copied, entry.id);
}

// Puts the paths on the clipboard as plain text, one per line, with no file URLs, so pasting gives
// the paths and not the files. Copies without files are ignored.
void ClipboardController::copyPath(const Entry& entry)
{
    const auto* files = entry.media ? std::get_if<ClipFiles>(&*entry.media) : nullptr;
    if (!files) return;
    auto data = std::make_unique<QMimeData>();
    data->setData(ClipTypes::plainUtf8, files->paths.join(u'\n').toUtf8());
    writeOwn(std::move(data));
    flash(m_pathCopied, entry.id);
}

void ClipboardController::copyMedia(const Entry& entry)
{
    auto data = std::make_unique<QMimeData>();
    if (const auto* files = std::get_if<ClipFiles>(&*entry.media)) {
        QList<QUrl> urls;
        // This format is the word copy followed by one encoded URL per line, so two files make
        // three lines. It goes beside the standard URL list.
        QByteArray gnome("copy");
        for (const QString& path : files->paths) {
            urls << QUrl::fromLocalFile(path);
            gnome += '\n' + urls.back().toEncoded();
        }
        data->setUrls(urls);
        data->setData(ClipTypes::gnomeFiles, gnome);
    } else if (const auto* image = std::get_if<ClipImage>(&*entry.media)) {
        const auto out = rendered(*image);
        // The clipboard is not written, so it keeps what it held before.
        if (!out) {
            QApplication::beep();
            return;
        }
        data->setData(out->second, out->first);
    } else {
        return;  // too large: nothing was kept to copy
    }
    writeOwn(std::move(data));
    flash(m_copied, entry.id);
}

// Both marks take the count returned by the write. Writes of the app's own go through here, as one
// that went around it would leave the marks at an earlier count.
void ClipboardController::writeOwn(std::unique_ptr<QMimeData> data)
{
    const int count = m_clipboard.write(std::move(data));
    m_ownChange = count;
    m_lastChange = count;
}

// Shows the mark for one copy and clears it after flashTime. The timer keeps a reference to field,
// so field must be a member that lives as long as the timers, not a local.
void ClipboardController::flash(std::optional<QUuid>& field, const QUuid& id)
{
    if (field != id) {
        field = id;
        emit copiedChanged();
    }
    // Each flash keeps its own timer: a later copy's flash is left alone by an earlier timer.
    auto done = std::make_shared<bool>(false);
    // Finished timers are dropped at the next flash and not in the callback, which would erase the
    // entry of the very timer that is running.
    std::erase_if(m_flashes, [](const auto& pending) { return *pending.first; });
    m_flashes.emplace_back(done, m_timers->after(flashTime, [this, &field, id, done] {
        *done = true;
        if (field != id) return;
        field.reset();
        emit copiedChanged();
    }));
}

QString ClipboardController::result(const Entry& entry) const
{
    return worked(entry).result;
}

// Caches the transformed text and what it points at, per entry id. A hit needs the same
// transforms, unindent mode, style, hidden set and link parameters; the text itself is not
// compared, so it must stay fixed for an id. The returned reference points into m_worked, which a
// later call may clear, so use it before calling again.
const ClipboardController::Worked& ClipboardController::worked(const Entry& entry) const
{
    const MarkdownStyle style = markdownStyle();
    const ClipTransformSet hidden = hiddenTransforms();
    const QStringList parameters = settings().linkParameters;
    if (const auto found = m_worked.constFind(entry.id);
        found != m_worked.constEnd() && found->on == entry.on &&
        found->unindent == entry.unindent && found->style == style && found->hidden == hidden &&
        found->linkParameters == parameters)
        return *found;
    // Copies leave the history in a few dozen at most; forgetting all now and then is enough.
    if (m_worked.size() > 64) m_worked.clear();
    Worked made{entry.on,     entry.unindent, style,
                hidden,       parameters,     entry.result(style, hidden, parameters),
                std::nullopt, std::nullopt};
    const QString text = made.result.trimmed();
    // A link is tried first and may come from rich text. A path is only looked for in plain,
    // one-line text, with surrounding space already trimmed.
    if (const auto url = LinkCleaner::link(text)) {
        made.link = OpenTarget{OpenTarget::link, *url};
    } else if (!entry.isRich && !text.isEmpty() && !hasLineBreak(text)) {
        if (text.startsWith(u"file://")) {
            const QUrl file(text);
            if (file.isValid() && file.isLocalFile()) made.path = file.toLocalFile();
        } else if (text.startsWith(u'/')) {
            made.path = text;
        } else if (text.startsWith(u"~/")) {
            // Only the tilde is dropped and its slash is kept, so ~/notes becomes home followed by
            // /notes.
            made.path = home + text.mid(1);
        }
    }
    return *m_worked.insert(entry.id, std::move(made));
}

// Falls back to the standard style when there are no stored settings, no value, or a value that
// fromRaw does not know.
MarkdownStyle ClipboardController::markdownStyle() const
{
    if (!m_defaults) return MarkdownStyle::standard;
    return MarkdownStyle::fromRaw(m_defaults->value(kMarkdownStyle).toString())
        .value_or(MarkdownStyle::standard);
}

// The signal is sent on every call, even when the style is the same or there is no settings store
// to keep it.
void ClipboardController::setMarkdownStyle(MarkdownStyle style)
{
    if (m_defaults) m_defaults->setValue(kMarkdownStyle, style.toRaw());
    emit styleChanged();
}

// A link is returned without any check, while a path counts only if something exists there now.
std::optional<ClipboardController::OpenTarget> ClipboardController::openTarget(
    const Entry& entry) const
{
    const Worked& made = worked(entry);
    if (made.link) return made.link;
    // Whether the file is there is asked each time: it may come or go between redraws.
    if (!made.path || !QFileInfo::exists(*made.path)) return std::nullopt;
    return OpenTarget{OpenTarget::file, QUrl::fromLocalFile(*made.path)};
}

// Joins root and path with one slash: root folder /srv/a and path docs give /srv/a/docs. An empty
// path gives the root folder alone, with no slash at the end.
std::optional<QString> ClipboardController::folderOf(const std::optional<RootPath>& place) const
{
    if (!place) return std::nullopt;
    QString folder = rootFolder(place->root);
    if (!place->path.isEmpty()) folder += u'/' + place->path;
    return folder;
}

}  // namespace quorlen

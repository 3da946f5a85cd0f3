/*
 * Turns stored clipboard settings into the text the pane shows, and typed text back into settings.
 * The link list makes a round trip: linkDraft writes it out for the field, linkParameters reads it
 * back, and canRestoreDefaults compares the result with LinkCleaner's own list. The other
 * functions choose a wording, an option or a folder from their arguments alone, so the caller must
 * ask again whenever a setting changes.
 */
#include "Settings/ClipboardPaneFields.h"

#include "Clipboard/LinkCleaner.h"
#include "Settings/DisplayPath.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::ClipboardPaneFields {

QStringList linkParameters(const QString& draft)
{
    QStringList names;
    // SkipEmptyParts drops what lies between two adjacent commas, and the check after trimming
    // drops pieces of blanks only: "utm_*,, ,fbclid " gives "utm_*" and "fbclid".
    for (const QString& piece : draft.split(u',', Qt::SkipEmptyParts))
        if (const QString name = piece.trimmed(); !name.isEmpty()) names << name;
    return names;
}

QString linkDraft(const QStringList& parameters)
{
    return parameters.join(u", "_s);
}

bool canRestoreDefaults(const QStringList& parameters)
{
    return parameters != LinkCleaner::defaults();
}

// ClipboardSettings::addChips builds the Unindent options for unindent and the Clean Link options
// for anything else accepted here, so a new transform needs its own branch there too.
bool hasOptions(ClipTransform transform)
{
    return transform == ClipTransform::cleanLink || transform == ClipTransform::unindent;
}

QString description(ClipTransform transform)
{
    switch (transform) {
        case ClipTransform::cleanLink:
            return u"Takes tracking (utm_ and the like) out of a copied link, before Open and Copy."_s;
        case ClipTransform::stripPrompts:
            return u"Drops `$ ` from the start of each line."_s;
        case ClipTransform::unindent:
            return u"Takes out an indent (the one every line shares, the one after the first "
                   u"line, or all of it), blank lines at the ends and trailing spaces."_s;
        case ClipTransform::unwrap:
            return u"Joins hard-wrapped lines and spaces the blocks between them."_s;
        case ClipTransform::notion:
            return u"Obsidian's links, embeds and callouts made plain, the app's tags removed."_s;
        case ClipTransform::markdown:
            return u"Copied rich text as Markdown, links kept, in the style picked in the "
                   u"chip's menu."_s;
        case ClipTransform::plain:
            return u"Markdown's marks taken out."_s;
        case ClipTransform::slack:
            return u"Slack's format: bold headings, *bold*, _italic_."_s;
        case ClipTransform::typography:
            return u"Curly quotes, dashes, arrows and ellipses, outside code."_s;
        case ClipTransform::verbatim:
            return u"Every character kept, as a fenced code block."_s;
    }
    // Reached only by a value outside the enum; the switch has no default, so that a compiler can
    // warn about a transform without a text.
    return {};
}

QString keepCopiesNote(bool on, bool alwaysAllowed)
{
    // Where every copy may be read, the access sentences have nothing to say.
    if (alwaysAllowed) return u"Copies made with the panel hidden are listed when you open it."_s;
    if (!on)
        return u"Copies made with the panel hidden are listed when you open it. Needs Allow in "
               u"Paste from Other Apps."_s;
    return u"Needs Allow in Paste from Other Apps: without it, macOS would ask on every copy. "
           u"Until then, copies show only while the panel is open."_s;
}

std::optional<QString> shownFolder(const std::vector<QString>& roots,
                                   const std::optional<QString>& stored)
{
    // A stored folder that is not among the roots gives none, not the first root: with roots a and
    // b and c stored, the picker falls back to "Ask".
    if (stored && std::ranges::find(roots, *stored) != roots.end()) return stored;
    return std::nullopt;
}

QString referencePath(const QUrl& folder, const QString& name)
{
    // DisplayPath::of cleans the joined path, so a folder URL that ends in a slash does not show a
    // double one.
    return DisplayPath::of(folder.toLocalFile() + u'/' + name);
}

}  // namespace quorlen::ClipboardPaneFields

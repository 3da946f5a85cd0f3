#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Markdown/Utf8Document.h"
#include "Model/WellKnownFile.h"
#include "Parsers/ItemSink.h"
#include "Parsers/ParsedDocument.h"
#include "Parsers/TaskFormat.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <span>

namespace quorlen {

// The single entry through which a file's text becomes what the rest of the system knows about
// it. Parsing never fails: any text gives a ParsedDocument.
namespace DocumentParser {

// Reads a classified document under its format: front matter, the format's reader, tag levels,
// note facts, focus line, title focus and headings, in that order.
ParsedDocument parse(const MarkdownDocument& document, const QString& path,
                     const TaskFormat& format);
// The same read, each item handed to `sink` once it is whole (its inherited tags added) instead
// of gathered in `items`, which stays empty; the items come in the same order. A caller that
// turns each item into something smaller never holds a big file's items all at once.
ParsedDocument parse(const MarkdownDocument& document, const QString& path,
                     const TaskFormat& format, const ItemSink& sink);
// The same two reads of a file's lines kept as its UTF-8 bytes: what they give is exactly what
// the reads of a MarkdownDocument of the decoded text give.
ParsedDocument parse(const Utf8Document& document, const QString& path, const TaskFormat& format);
ParsedDocument parse(const Utf8Document& document, const QString& path, const TaskFormat& format,
                     const ItemSink& sink);

// Splits and classifies the whole text, resolves its format from the path, the folder's custom
// formats and the switched-off well-known files, and reads it.
ParsedDocument parse(QStringView text, const QString& path, std::span<const TaskFormat> formats,
                     const QSet<WellKnownFile>& off);

}  // namespace DocumentParser
}  // namespace quorlen

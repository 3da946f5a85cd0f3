/*
 * Packs the facts of a plan, headings, a note or a post into compact bytes and reads them back.
 * The bytes open with a form number and then hold bare values without names, so their order is the
 * format. Each layout is therefore spelled out three times, in `toBinary`, in the matching decoder
 * and in the matching `fits`, and a change to one must be made in all three; for a post,
 * `postHasDate` relies on the order too. Decoders build the value and report errors, while `fits`
 * only walks the bytes and answers yes or no.
 */
#include "Store/FileFactsCoding.h"

#include "Store/CompactReader.h"
#include "Store/CompactWriter.h"

#include <limits>

namespace quorlen {

namespace {

// The first byte of each compact column. JSON text never starts with it, and a later form
// takes the next number.
constexpr char kForm = 1;

// Room for most files' facts at once (a title, a date, a few fields or headings).
constexpr qsizetype kStartingRoom = 256;

// Each `toBinary` starts here, so that the form number `knownForm` looks for comes before any
// member.
CompactWriter started()
{
    CompactWriter out(kStartingRoom);
    out.unsignedNumber(quint64(kForm));
    return out;
}

// What a reader of `column` left: the value when every byte was read, else the failure.
template <class T>
std::expected<T, DatabaseError> finished(const CompactReader& in, T value, const char* column)
{
    // The decoders mostly read on without testing each value, so this is where a failed read turns
    // into an error. Bytes left over count as a failure too, since they mean the layout did not
    // match.
    if (in.ok() && in.atEnd()) return value;
    return std::unexpected(DatabaseError::decoding(
        QStringLiteral("%1: the compact form is cut short or runs on").arg(QLatin1String(column))));
}

// Whether the form byte is one this version reads; false also leaves `in` failed.
bool knownForm(CompactReader& in)
{
    return in.byte() == kForm && in.ok();
}

// Three states in one or two flags: unset is written as false alone, a set false as true then
// false, a set true as true twice.
void optionalFlag(CompactWriter& out, const std::optional<bool>& value)
{
    out.flag(value.has_value());
    if (value) out.flag(*value);
}

std::optional<bool> optionalFlag(CompactReader& in)
{
    // When the first flag is false no second one was written; reading it anyway would take the
    // next member's bytes.
    if (!in.flag()) return std::nullopt;
    return in.flag();
}

// Walks over what `optionalFlag` wrote.
void skipOptionalFlag(CompactReader& in)
{
    if (in.flag()) in.flag();
}

void skipOptionalText(CompactReader& in)
{
    if (in.flag()) in.textBytes();
}

bool fitsInt(qint64 value)
{
    // With a 32-bit int, 2147483647 passes and 2147483648 does not.
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Whether the walk read every byte and nothing failed.
bool walked(const CompactReader& in)
{
    return in.ok() && in.atEnd();
}

DatabaseError unknownForm(const char* column)
{
    return DatabaseError::decoding(
        QStringLiteral("%1: not a form this version reads").arg(QLatin1String(column)));
}

}  // namespace

QByteArray FileFactsCoding::toBinary(const std::vector<PlanPhaseRecord>& phases)
{
    CompactWriter out = started();
    // The count goes first, as nothing marks the end of the list. An empty list is still written,
    // as the form and a count of zero, and reads back as an empty list.
    out.unsignedNumber(phases.size());
    for (const PlanPhaseRecord& phase : phases) {
        out.text(phase.name);
        out.number(phase.line);
        out.number(phase.done);
        out.number(phase.total);
    }
    return out.take();
}

QByteArray FileFactsCoding::toBinary(const std::vector<SectionFocus::Heading>& headings)
{
    CompactWriter out = started();
    out.unsignedNumber(headings.size());
    for (const SectionFocus::Heading& heading : headings) {
        out.number(heading.line);
        out.number(heading.level);
        out.text(heading.title);
        out.flag(heading.focus);
        out.number(heading.end);
    }
    return out.take();
}

QByteArray FileFactsCoding::toBinary(const NoteFacts& note)
{
    CompactWriter out = started();
    out.optionalText(note.title);
    out.flag(note.draft);
    out.optionalText(note.note);
    // The same shape as `optionalFlag` writes, which is why the `fits` for notes can pass over it
    // with `skipOptionalFlag`.
    out.flag(note.draftTag.has_value());
    if (note.draftTag) out.flag(*note.draftTag);
    return out.take();
}

QByteArray FileFactsCoding::toBinary(const PostFacts& post)
{
    CompactWriter out = started();
    out.optionalText(post.title);
    out.optionalText(post.date);
    out.flag(post.draft);
    out.optionalText(post.note);
    optionalFlag(out, post.titleFocus);
    optionalFlag(out, post.published);
    // The flag keeps a post without `fields` apart from one whose `fields` are empty: the first
    // writes false, the second true and a count of zero.
    out.flag(post.fields.has_value());
    if (post.fields) {
        out.unsignedNumber(post.fields->size());
        for (const auto& [key, value] : *post.fields) {
            out.text(key);
            out.text(value);
        }
    }
    out.flag(post.lists.has_value());
    if (post.lists) {
        out.unsignedNumber(post.lists->size());
        for (const auto& [key, values] : *post.lists) {
            out.text(key);
            // Each list carries its own count. One key "tags" with the values "a" and "b" is
            // written as true, 1, "tags", 2, "a", "b".
            out.unsignedNumber(quint64(values.size()));
            for (const QString& value : values) out.text(value);
        }
    }
    return out.take();
}

std::expected<std::vector<PlanPhaseRecord>, DatabaseError> FileFactsCoding::planFrom(
    QByteArrayView bytes)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return std::unexpected(unknownForm("plan"));
    std::vector<PlanPhaseRecord> phases(in.count());
    for (PlanPhaseRecord& phase : phases) {
        phase.name = in.text();
        phase.line = in.number();
        phase.done = in.number();
        phase.total = in.number();
    }
    return finished(in, std::move(phases), "plan");
}

std::expected<std::vector<SectionFocus::Heading>, DatabaseError> FileFactsCoding::headingsFrom(
    QByteArrayView bytes)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return std::unexpected(unknownForm("headings"));
    std::vector<SectionFocus::Heading> headings(in.count());
    for (SectionFocus::Heading& heading : headings) {
        heading.line = in.number();
        // Read at full width first, because narrowing straight to int could turn a huge number
        // into a plausible level.
        const qint64 level = in.number();
        // As the JSON reader, a level beyond an int does not read.
        if (!fitsInt(level))
            return std::unexpected(DatabaseError::decoding(
                QStringLiteral("headings: the value of \"level\" is out of range")));
        heading.level = int(level);
        heading.title = in.text();
        heading.focus = in.flag();
        heading.end = in.number();
    }
    return finished(in, std::move(headings), "headings");
}

std::expected<NoteFacts, DatabaseError> FileFactsCoding::noteFrom(QByteArrayView bytes)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return std::unexpected(unknownForm("note"));
    NoteFacts note;
    note.title = in.optionalText();
    note.draft = in.flag();
    note.note = in.optionalText();
    // `draftTag` is left as it was made when the first flag is false; otherwise the second flag is
    // its value.
    if (in.flag()) note.draftTag = in.flag();
    return finished(in, std::move(note), "note");
}

// Answers from the front of the column without decoding the post. What follows the date's flag is
// not looked at, so true does not mean that the whole column reads.
bool FileFactsCoding::postHasDate(QByteArrayView bytes)
{
    // The title comes first, then the date.
    CompactReader in(bytes);
    if (!knownForm(in)) return false;
    if (in.flag()) (void)in.textBytes();
    // This flag says whether a date follows. With no title and a date, the flags read are false,
    // then true, and the answer is true.
    return in.flag() && in.ok();
}

std::expected<PostFacts, DatabaseError> FileFactsCoding::postFrom(QByteArrayView bytes)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return std::unexpected(unknownForm("post"));
    PostFacts post;
    post.title = in.optionalText();
    post.date = in.optionalText();
    post.draft = in.flag();
    post.note = in.optionalText();
    post.titleFocus = optionalFlag(in);
    post.published = optionalFlag(in);
    if (in.flag()) {
        std::map<QString, QString> fields;
        // A failed read ends the loop early, so a damaged count cannot keep it running; `finished`
        // then reports the failure.
        for (size_t count = in.count(); count > 0 && in.ok(); --count) {
            // The key is read in a statement of its own because C++ does not fix the order in
            // which a call's arguments are evaluated, and the key's bytes come before the value's.
            // A key that occurs twice keeps its later value.
            QString key = in.text();
            fields.insert_or_assign(std::move(key), in.text());
        }
        post.fields = std::move(fields);
    }
    if (in.flag()) {
        std::map<QString, QStringList> lists;
        for (size_t count = in.count(); count > 0 && in.ok(); --count) {
            QString key = in.text();
            QStringList values(qsizetype(in.count()));
            for (QString& value : values) value = in.text();
            lists.insert_or_assign(std::move(key), std::move(values));
        }
        post.lists = std::move(lists);
    }
    return finished(in, std::move(post), "post");
}

// The walks below follow the decoders above member by member, reading texts as their bytes.

bool FileFactsCoding::fits(QByteArrayView bytes, std::type_identity<std::vector<PlanPhaseRecord>>)
{
    // The bytes look alike to the compiler whatever they hold, so the unused second parameter is
    // what selects the layout to walk.
    CompactReader in(bytes);
    if (!knownForm(in)) return false;
    for (size_t count = in.count(); count > 0 && in.ok(); --count) {
        in.textBytes();
        in.number();
        in.number();
        in.number();
    }
    return walked(in);
}

bool FileFactsCoding::fits(QByteArrayView bytes,
                           std::type_identity<std::vector<SectionFocus::Heading>>)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return false;
    for (size_t count = in.count(); count > 0 && in.ok(); --count) {
        in.number();
        // Gives up at once, as `headingsFrom` does, so that both agree on which columns can be
        // read.
        if (!fitsInt(in.number())) return false;
        in.textBytes();
        in.flag();
        in.number();
    }
    return walked(in);
}

bool FileFactsCoding::fits(QByteArrayView bytes, std::type_identity<NoteFacts>)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return false;
    skipOptionalText(in);
    in.flag();
    skipOptionalText(in);
    // Stands for `draftTag`, the last member of a note.
    skipOptionalFlag(in);
    return walked(in);
}

bool FileFactsCoding::fits(QByteArrayView bytes, std::type_identity<PostFacts>)
{
    CompactReader in(bytes);
    if (!knownForm(in)) return false;
    skipOptionalText(in);
    skipOptionalText(in);
    in.flag();
    skipOptionalText(in);
    skipOptionalFlag(in);
    skipOptionalFlag(in);
    if (in.flag()) {
        for (size_t count = in.count(); count > 0 && in.ok(); --count) {
            in.textBytes();
            in.textBytes();
        }
    }
    if (in.flag()) {
        for (size_t count = in.count(); count > 0 && in.ok(); --count) {
            in.textBytes();
            // A failed read stops this loop and then the outer one, as both test `in.ok()`, and
            // `walked` returns false.
            for (size_t values = in.count(); values > 0 && in.ok(); --values) in.textBytes();
        }
    }
    return walked(in);
}

}  // namespace quorlen

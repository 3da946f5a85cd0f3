/*
 * Builds the sheet that asks for a glob, a file shape and an item kind, and hands the answer to a
 * callback. Each edit of the glob runs globChanged(), which renews the note on matching files and
 * decides whether "Add Format" can be pressed. setPaths() renews the same note when the folder's
 * paths arrive, so typing and loading may happen in either order. confirm() closes the sheet
 * before it calls the callback.
 */
#include "Settings/AddFormatSheet.h"

#include "Panel/ChromeLook.h"
#include "Settings/DisplayPath.h"
#include "Settings/SettingsType.h"
#include "Settings/TaskFilesTexts.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Makes a label whose text is cut in the middle at 300 pixels, which keeps both the start and the
// end of a path readable. The cut is made once, here, so the tooltip carries the whole text.
QLabel* middleCut(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // A path may hold characters that look like markup; plain text shows them as they are.
    label->setTextFormat(Qt::PlainText);
    // With the width ignored, a long path cannot push the fixed-width sheet's layout wider.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideMiddle, 300));
    label->setToolTip(text);
    return label;
}

}  // namespace

AddFormatSheet::AddFormatSheet(const QUrl& folder, bool creates, Add add, QWidget* parent)
    : QDialog(parent), m_addAction(std::move(add))
{
    setObjectName(u"addFormatSheet"_s);
    setWindowTitle(u"Add a task format"_s);
    // Blocks the window the sheet belongs to, while other windows stay usable.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(int(SettingsType::settings(440)));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, chromeColor(*this, Palette::Name::base));
    setPalette(colours);
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    const int inset = int(SettingsType::settings(20));
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(int(SettingsType::settings(14)));

    const QString path = DisplayPath::of(folder);
    auto* title = new QHBoxLayout;
    title->setSpacing(4);
    auto* heading = new QLabel(u"Add a task format to"_s, this);
    QFont bold = heading->font();
    bold.setPointSizeF(SettingsType::settings(14));
    bold.setWeight(QFont::DemiBold);
    heading->setFont(bold);
    title->addWidget(heading);
    QLabel* where = middleCut(path, this);
    where->setObjectName(u"sheetFolder"_s);
    QFont note = where->font();
    note.setPointSizeF(SettingsType::settings(12));
    where->setFont(note);
    title->addWidget(where, 1);
    column->addLayout(title);

    auto* form = new QFormLayout;
    m_glob = new QLineEdit(this);
    m_glob->setObjectName(u"formatGlob"_s);
    m_glob->setAccessibleName(u"Files"_s);
    m_glob->setPlaceholderText(u"notes/*.txt"_s);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    m_glob->setFont(mono);
    form->addRow(u"Files"_s, m_glob);
    m_match = new QLabel(this);
    m_match->setObjectName(u"matchNote"_s);
    m_match->setTextFormat(Qt::PlainText);
    m_match->setWordWrap(true);
    m_match->setFont(note);
    QPalette dim = m_match->palette();
    dim.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_match->setPalette(dim);
    // The empty label puts the note in the field column, right under the glob it speaks of.
    form->addRow(QString(), m_match);
    m_shape = new QComboBox(this);
    m_shape->setObjectName(u"readAs"_s);
    m_shape->setAccessibleName(u"Read as"_s);
    // Items go in by the order of shapes(), and confirm() uses the chosen index to look up the
    // same list. Sorting the menu or adding an entry here alone would return the wrong shape; the
    // same holds for the kinds below.
    for (const auto& [shape, name] : TaskFilesTexts::shapes()) m_shape->addItem(name);
    form->addRow(u"Read as"_s, m_shape);
    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"itemsAre"_s);
    m_kind->setAccessibleName(u"Items are"_s);
    for (const auto& [kind, name] : TaskFilesTexts::kinds()) m_kind->addItem(name);
    form->addRow(u"Items are"_s, m_kind);
    column->addLayout(form);

    // Without this line m_creates stays null, so users of createsLabel() must expect that.
    if (creates) {
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        auto* word = new QLabel(u"Creates"_s, this);
        word->setFont(note);
        word->setPalette(dim);
        line->addWidget(word);
        // The last full stop ends the sentence begun by "Creates"; it is not part of the file
        // name.
        m_creates = middleCut(path + u"/.quorlen.toml."_s, this);
        m_creates->setObjectName(u"createsFile"_s);
        m_creates->setFont(note);
        m_creates->setPalette(dim);
        line->addWidget(m_creates, 1);
        column->addLayout(line);
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(u"Cancel"_s, this);
    cancel->setObjectName(u"cancelFormat"_s);
    cancel->setToolTip(u"Don't add the format (Esc)"_s);
    // An auto-default button takes over Return when it has the focus; this keeps Return on "Add
    // Format".
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_add = new QPushButton(u"Add Format"_s, this);
    m_add->setObjectName(u"addFormat"_s);
    m_add->setToolTip(u"Add this format (Return)"_s);
    m_add->setDefault(true);
    connect(m_add, &QPushButton::clicked, this, &AddFormatSheet::confirm);
    buttons->addWidget(m_add);
    column->addLayout(buttons);

    connect(m_glob, &QLineEdit::textChanged, this, &AddFormatSheet::globChanged);
    // Sets the first state for the empty field, with the add button disabled. It has to come after
    // m_match and m_add are made, since it uses both.
    globChanged();
}

void AddFormatSheet::setPaths(const QStringList& paths)
{
    m_paths = paths;
    m_match->setText(m_note.note(m_paths));
}

void AddFormatSheet::globChanged()
{
    // The note object must know the new glob before it is asked for its text and for whether the
    // glob is empty.
    m_note.setGlob(m_glob->text());
    m_match->setText(m_note.note(m_paths));
    m_add->setEnabled(!m_note.glob().isEmpty());
}

void AddFormatSheet::confirm()
{
    // Repeats the test behind the button's enabled state, so an empty glob is not handed on
    // whichever way this is called.
    if (m_note.glob().isEmpty()) return;
    // currentIndex() is -1 when nothing is chosen; the first entry is then taken.
    const TaskShape shape =
        TaskFilesTexts::shapes()[size_t(std::max(0, m_shape->currentIndex()))].first;
    const ItemKind kind =
        TaskFilesTexts::kinds()[size_t(std::max(0, m_kind->currentIndex()))].first;
    const QString glob = m_note.glob();
    // The callback and its arguments are copied into locals before accept(), because closing may
    // lead the owner to dispose of the sheet. The call after it touches no member.
    Add add = m_addAction;
    accept();
    if (add) add(glob, shape, kind);
}

}  // namespace quorlen

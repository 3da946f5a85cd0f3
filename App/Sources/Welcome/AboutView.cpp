/*
 * Gathers the build's facts and lays them out as the About window's content. facts collects the
 * version, build, changelog entry and start option; the constructor then builds the widgets from
 * its own copy in m_facts, top to bottom. After that two things change: the version button shows a
 * short confirmation after a press, and the acknowledgements list opens and closes. Text colours
 * are set through palettes or rich text while building, whereas the two paintEvent methods look
 * theirs up on each paint.
 */
#include "Welcome/AboutView.h"

#include "Panel/AppMarkImage.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Shell/AppMenu.h"
#include "Shell/TransientWindow.h"
#include "Welcome/AboutStripe.h"
#include "Welcome/BuildInfo.h"
#include "Welcome/CloseLight.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

// It has no trailing slash, so every path added to it must begin with one.
const QString site = u"https://quorlen.app"_s;

// The result looks like text but keeps a button's click and keyboard handling. Its text is drawn
// with the ButtonText role, which is why callers pass that role to tint.
QPushButton* plainButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { border: none; padding: 0; }"_s);
    return button;
}

// Changes one role in a copy of the widget's palette and leaves the others as they were. The
// default role suits labels.
void tint(QWidget& widget, Palette::Name name, QPalette::ColorRole role = QPalette::WindowText)
{
    QPalette colours = widget.palette();
    colours.setColor(role, chromeColor(widget, name));
    widget.setPalette(colours);
}

// The rounded box with what is new.
class WhatsNewBox final : public QWidget {
public:
    WhatsNewBox(const ChangelogEntry& entry, QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"whatsNew"_s);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(Metrics::scaled(14), Metrics::scaled(12), Metrics::scaled(14),
                                   Metrics::scaled(12));
        column->setSpacing(Metrics::cardLineSpacing());
        auto* title = new QLabel(entry.title(), this);
        QFont bold = title->font();
        bold.setWeight(QFont::DemiBold);
        title->setFont(bold);
        tint(*title, Palette::Name::dim);
        column->addWidget(title);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // At most four items are shown, however many the entry holds; an entry with two gives two
        // labels.
        for (qsizetype i = 0; i < std::min<qsizetype>(4, entry.items.size()); ++i) {
            auto* item = new QLabel(u"•  "_s + entry.items[i], this);
            item->setObjectName(u"item"_s);
            item->setWordWrap(true);
            item->setFont(mono);
            column->addWidget(item);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
        painter.setBrush(chromeColor(*this, Palette::Name::raised));
        // A pen 1 wide is centred on its path, so the inset of 0.5 keeps the outline inside the
        // widget and on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                Metrics::sheetRadius(), Metrics::sheetRadius());
    }
};

}  // namespace

AboutView::Facts AboutView::facts(const QStringList& arguments)
{
    Facts facts;
    facts.version = QString::fromLatin1(BuildInfo::version);
    facts.build = QString::fromLatin1(BuildInfo::build);
    // An empty string from the build would replace the default of the struct, so the question mark
    // is put back here.
    if (facts.version.isEmpty()) facts.version = u"?"_s;
    if (facts.build.isEmpty()) facts.build = u"?"_s;
    facts.whatsNew = readWhatsNew(u":/CHANGELOG.md"_s);
    facts.acknowledgementsOpen = arguments.contains(u"--acknowledgements"_s);
    return facts;
}

// A file that cannot be opened or is not valid UTF-8 gives none, and the window is then built
// without the box.
std::optional<ChangelogEntry> AboutView::readWhatsNew(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringDecoder decode(QStringDecoder::Utf8);
    // The decoder does its work when the result is converted to QString, so the type must stay
    // explicit: with auto, hasError would be asked before anything was decoded.
    const QString text = decode(file.readAll());
    if (decode.hasError()) return std::nullopt;
    return ChangelogEntry::whatsNew(text, 4, 10);
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<AboutView::Acknowledgement>& AboutView::acknowledgements()
{
    // What this build links with, each under its own licence.
    static const std::vector<Acknowledgement> list{
        {u"SQLite"_s, u"Public domain"_s},
        {u"Qt"_s, u"LGPL-3.0"_s},
        {u"ICU"_s, u"Unicode-DFS-2016"_s},
        {u"OpenSSL"_s, u"Apache-2.0"_s},
    };
    return list;
}

// The facts parameter has been moved from once the body runs, so the body must read m_facts.
// timers is kept by reference and must outlive the view.
AboutView::AboutView(Facts facts, TimerSource& timers, QWidget* parent)
    : QWidget(parent),
      m_facts(std::move(facts)),
      m_timers(timers),
      m_version(plainButton(QString(), this)),
      m_acknowledge(plainButton(u"Acknowledgements"_s, this)),
      m_list(new QWidget(this))
{
    // The fixed width gives the wrapped text a known line length, so only the height depends on
    // the content.
    setFixedWidth(500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The stripe goes into the outer layout, which has no margins, so it reaches both side edges;
    // the text below sits in a column with margins of its own.
    outer->addWidget(new AboutStripe(16, 24, this));
    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(Metrics::scaled(8), Metrics::scaled(4), 0, 0);
    closeRow->addWidget(new CloseLight(u"Close (Esc)"_s, this));
    closeRow->addStretch(1);
    outer->addLayout(closeRow);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(Metrics::scaled(22), Metrics::scaled(10), Metrics::scaled(22),
                               Metrics::scaled(18));
    column->setSpacing(Metrics::scaled(14));
    outer->addLayout(column);

    auto* header = new QVBoxLayout;
    header->setSpacing(Metrics::scaled(4));
    auto* mark = new AppMarkImage(this);
    mark->setFixedSize(56, 56);
    header->addWidget(mark, 0, Qt::AlignHCenter);
    header->addSpacing(Metrics::scaled(6));
    auto* name = new QLabel(u"Quorlen"_s, this);
    QFont big = name->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    tint(*name, Palette::Name::text);
    header->addWidget(name, 0, Qt::AlignHCenter);
    m_version->setText(u"Version "_s + versionText());
    m_version->setToolTip(u"Copy the version"_s);
    tint(*m_version, Palette::Name::dim, QPalette::ButtonText);
    connect(m_version, &QPushButton::clicked, this, &AboutView::copyVersion);
    header->addWidget(m_version, 0, Qt::AlignHCenter);
    column->addLayout(header);

    auto* blurb = new QLabel(this);
    blurb->setWordWrap(true);
    blurb->setTextFormat(Qt::RichText);
    // The rich text names its colours itself, so they are passed in as #rrggbb strings instead of
    // through the palette.
    const QString dim = chromeColor(*this, Palette::Name::dim).name();
    const QString text = chromeColor(*this, Palette::Name::text).name();
    // The two-argument arg fills both places in one pass, and %2 is used twice. The percent sign
    // after 130 is not followed by a digit, so it is left alone.
    blurb->setText(
        u"<p style=\"line-height:130%\"><b style=\"color:%1\">Your projects already live in plain "
        u"text.</b> <span style=\"color:%2\">Quorlen reads your notes, plans, and TODO lists, "
        u"then shows you the one thing to do next. Nothing leaves your computer. No account, no "
        u"cloud, and no tracking.</span></p><p style=\"line-height:130%; color:%2\">Made for "
        u"people who work in Markdown and plain text, with tools like Obsidian, Hugo, VS Code, "
        u"and Git. If your to-do list is already a text file, this is for you.</p>"_s.arg(text,
                                                                                          dim));
    column->addWidget(blurb);

    // Both tests are needed: an entry may be there with no items, and it would draw a box with
    // only a title. m_whatsNew stays null in either case.
    if (m_facts.whatsNew && !m_facts.whatsNew->items.isEmpty()) {
        m_whatsNew = new WhatsNewBox(*m_facts.whatsNew, this);
        column->addWidget(m_whatsNew);
    }

    auto* links = new QHBoxLayout;
    links->setSpacing(Metrics::scaled(18));
    links->addStretch(1);
    const std::vector<std::pair<QString, QUrl>> addresses{
        {u"Website"_s, QUrl(site + u"/"_s)},
        {u"Help"_s, AppMenu::helpURL()},
        {u"Changelog"_s, QUrl(site + u"/changelog/"_s)},
        {u"Privacy"_s, QUrl(site + u"/privacy.html"_s)},
    };
    for (const auto& [title, url] : addresses) {
        auto* link = plainButton(title, this);
        // The object name equals the title, so a link can be found by its visible text.
        link->setObjectName(title);
        QFont bold = link->font();
        bold.setWeight(QFont::DemiBold);
        link->setFont(bold);
        tint(*link, Palette::Name::sage, QPalette::ButtonText);
        link->setToolTip(u"Open "_s + url.toString());
        // The url is captured by value because the list of addresses ends with the constructor.
        // The window is looked up at the click, since the view may be placed in one only after it
        // was built; in any other kind of window the cast gives null and the link simply opens.
        connect(link, &QPushButton::clicked, this, [this, url] {
            // The window stays while the browser comes forward.
            if (auto* host = qobject_cast<TransientWindow*>(window())) {
                host->staying = true;
                host->stopWatching();
            }
            QDesktopServices::openUrl(url);
        });
        links->addWidget(link);
    }
    links->addStretch(1);
    column->addLayout(links);

    tint(*m_acknowledge, Palette::Name::dim, QPalette::ButtonText);
    column->addWidget(m_acknowledge, 0, Qt::AlignHCenter);
    auto* grid = new QGridLayout(m_list);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(Metrics::scaled(3));
    // With a fixed width, names line up on the left edge and licences on the right, whatever their
    // lengths.
    m_list->setFixedWidth(200);
    int row = 0;
    for (const auto& each : acknowledgements()) {
        auto* label = new QLabel(each.name, m_list);
        QFont bold = label->font();
        bold.setWeight(QFont::DemiBold);
        bold.setPointSizeF(bold.pointSizeF() * 0.9);
        label->setFont(bold);
        tint(*label, Palette::Name::dim);
        auto* licence = new QLabel(each.licence, m_list);
        QFont small = licence->font();
        small.setPointSizeF(small.pointSizeF() * 0.9);
        licence->setFont(small);
        tint(*licence, Palette::Name::dim);
        grid->addWidget(label, row, 0, Qt::AlignLeft);
        grid->addWidget(licence, row, 1, Qt::AlignRight);
        ++row;
    }
    column->addWidget(m_list, 0, Qt::AlignHCenter);
    // isHidden tells whether the list itself was hidden, even while the window is not on screen;
    // isVisible would be false then and the toggle would always open.
    connect(m_acknowledge, &QPushButton::clicked, this,
            [this] { showAcknowledgements(m_list->isHidden()); });
    // Sets the starting state through the same method as the button, so the list and the tooltip
    // agree from the start.
    showAcknowledgements(m_facts.acknowledgementsOpen);
}

AboutView::~AboutView() = default;

QString AboutView::versionText() const
{
    return m_facts.version + u" ("_s + m_facts.build + u')';
}

// The clipboard gets the version and build without the word "Version" that the button shows. The
// button reads "Copied" until a timer puts its text back after 1200 ms; the handle is kept in
// m_resets.
void AboutView::copyVersion()
{
    QApplication::clipboard()->setText(versionText());
    m_version->setText(u"Copied"_s);
    std::erase_if(m_resets, [](const auto& pending) { return pending == nullptr; });
    m_resets.push_back(
        m_timers.after(1200ms, [this] { m_version->setText(u"Version "_s + versionText()); }));
}

// The tooltip names what the next press will do, so it must change together with the visibility.
void AboutView::showAcknowledgements(bool open)
{
    m_list->setVisible(open);
    m_acknowledge->setToolTip(open ? u"Hide the acknowledgements"_s
                                   : u"Show the software Quorlen is built with"_s);
}

// A plain QWidget subclass does not fill its own background here, so the base colour is painted
// before the child widgets draw on top.
void AboutView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), chromeColor(*this, Palette::Name::base));
}

}  // namespace quorlen

/*
 * Turns a failed build's errors into one sentence and shows it as a wrapping, selectable label.
 * The raw errors are parsed into problems, and only the last one is named.
 */
#include "Preview/BrokenBuild.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"
#include "Preview/PreviewStyled.h"
#include "Sites/HugoServer.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString BrokenBuild::sentence(const QStringList& errors, const QString& folder)
{
    const auto problems = HugoServer::problems(errors.join(u'\n'), folder);
    QString middle;
    if (!problems.empty()) {
        // The place is preferred to the message: a last problem at "posts/a.md:12" gives "The last
        // change didn't build: posts/a.md:12. Still serving the build before it."
        const HugoReport::Problem& last = problems.back();
        middle = (last.place ? *last.place : last.text) + u". "_s;
    }
    // Without a problem to name, the sentence ends where the colon would have led.
    if (middle.isEmpty())
        return u"The last change didn't build. Still serving the build before it."_s;
    return u"The last change didn't build: "_s + middle + u"Still serving the build before it."_s;
}

BrokenBuild::BrokenBuild(const QStringList& errors, const QString& folder, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(u"brokenBuild"_s);
    setTextFormat(Qt::RichText);
    setText(PreviewStyled::html(sentence(errors, folder)));
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFont(Typeface::sized(11));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::amber));
    setPalette(colours);
    // The backticks are marks for the styled text, so they are taken out of what a screen reader
    // speaks.
    setAccessibleName(sentence(errors, folder).remove(u'`'));
}

}  // namespace quorlen

/*
 * Builds a fixed page once, in its constructor: a card of switches, a note on the clipboard and
 * two buttons. Each switch is bound to a preference key, so the page keeps no copy of the values
 * and has nothing to save when the user moves on. Going back or scanning is left to the flow.
 */
#include "Welcome/DefaultsStep.h"

#include "Model/Library.h"
#include "Model/PreferenceKeys.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsSwitch.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomePanel.h"
#include "Welcome/WelcomeParts.h"
#include "Welcome/WelcomeType.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

// The button handlers keep references to the flow and the library, so both must outlive this page.
DefaultsStep::DefaultsStep(WelcomeFlow& flow, Library& library, Preferences& preferences,
                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"defaultsStep"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(WelcomeParts::title(
        u"How should it read them?"_s,
        u"Defaults for everything it finds. Each one can be changed later in Settings."_s, this));

    auto* card = new WelcomePanel(WelcomePanel::Kind::card, this);
    struct Row {
        QString title;
        QString detail;
        const PreferenceKey<bool>& key;
    };
    // The order here is the order on the card. A further yes-or-no default needs only another
    // entry, as the loop below does the rest.
    const Row rows[] = {
        {u"Show posts for sites"_s, u"Drafts and posts on the Posts tab."_s,
         PreferenceKeys::postsForSites},
        {u"Suggest folders that look like projects"_s,
         u"A PLAN.md or numbered chapters; you say yes to each."_s,
         PreferenceKeys::suggestProjects},
        {u"Treat sites inside a project as projects"_s, u"A repo's docs/ site or blog, say."_s,
         PreferenceKeys::micrositesAreProjects},
    };
    for (const Row& row : rows) {
        QWidget* line = nullptr;
        // The call returns the switch for binding and hands back the row that holds it through the
        // last argument; it is the row that goes into the card.
        SettingsSwitch* toggle = WelcomeParts::switchRow(row.title, row.detail, card, &line);
        PreferenceBinding::bind(*toggle, preferences, row.key);
        card->column().addWidget(line);
    }
    column->addWidget(card);

    // Created empty, because the text with the ** marks goes through setStrongText.
    auto* clipboard = new WelcomeLabel(QString(), {14, QFont::Normal, Palette::Name::dim}, this);
    clipboard->setStrongText(
        u"**Clipboard** The Clipboard tab reads what you copy only while the panel is open. "
        u"Settings can keep copies while it's closed."_s);
    column->addWidget(clipboard);

    QHBoxLayout* buttons = WelcomeParts::buttons(*column);
    QPushButton* back = WelcomeParts::button(*buttons, u"Back"_s, u"Back to the folders"_s, this);
    connect(back, &QPushButton::clicked, this,
            [&flow] { flow.setStep(WelcomeFlow::Step::folders); });
    m_scan = WelcomeParts::button(*buttons, u"Scan Folders"_s,
                                  u"Add the folders and read them (Return)"_s, this);
    m_scan->setDefault(true);
    connect(m_scan, &QPushButton::clicked, this, [&flow, &library] { flow.scanFolders(library); });
}

}  // namespace quorlen

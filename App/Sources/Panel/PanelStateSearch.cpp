// The filter bar's search with its typing delay, and the panel's key equivalents.
#include "Panel/PanelState.h"

#include <QKeyEvent>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

// Further typing reaches the lists this long after the last keystroke, so a fast typist does
// not filter the lists once per character.
constexpr auto typingDelay = 40ms;

// The key as the table names it: a letter in lower case or a digit; empty for other keys.
QString keyName(const QKeyEvent& event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar(u'a' + (key - Qt::Key_A)));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar(u'0' + (key - Qt::Key_0)));
    return {};
}

}  // namespace

bool PanelState::startSearch()
{
    setBarShown(true);
    setSearching(true);
    setSearchFocused(true);
    return true;
}

bool PanelState::endSearch()
{
    if (!m_searching) return false;
    setSearching(false);
    setSearchFocused(false);
    setQuery(QString());
    return true;
}

bool PanelState::returnToSearchField()
{
    if (!m_searching || m_searchFocused) return false;
    setSearchFocused(true);
    return true;
}

bool PanelState::hideBar()
{
    if (!m_barShown) return false;
    endSearch();
    setBarShown(false);
    return true;
}

void PanelState::typedChangedFrom(const QString& old)
{
    if (m_typed == old || m_typed == m_query) return;
    m_typingWait.reset();
    if (m_typed.isEmpty() || m_query.isEmpty()) {
        // The first character of a search and clearing the field apply at once.
        setQuery(m_typed);
        return;
    }
    m_typingWait =
        m_timers.after(typingDelay, [state = QPointer<PanelState>(this), text = m_typed] {
            if (state && state->m_typed == text) state->setQuery(text);
        });
}

bool PanelState::handleKey(const QKeyEvent& event)
{
    constexpr Qt::KeyboardModifiers flags =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & flags;
    const QString key = keyName(event);
    if (key.isEmpty()) return false;

    if (modifiers == (Qt::ControlModifier | Qt::AltModifier)) {
        if (key != u"1"_s) return false;
        pick(std::nullopt);
        return true;
    }
    if (modifiers != Qt::ControlModifier) return false;

    if (key == u"f"_s) {
        if (!m_barShown) {
            setBarShown(true);
            return true;
        }
        if (!m_searching) return startSearch();
        if (m_searchFocused) return hideBar();
        return returnToSearchField();
    }
    static const QString tabKeys[] = {u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    for (Tab tab : allTabs()) {
        if (key == tabKeys[static_cast<int>(tab)]) {
            setTab(tab);
            return true;
        }
    }
    if (key == u"z"_s) {
        // The search field's own undo acts while it has the keyboard.
        if (m_searchFocused) return false;
        undo();
        return true;
    }
    if (key == u"m"_s || key == u"w"_s) {
        hide();
        return true;
    }
    return false;
}

}  // namespace quorlen

#pragma once

#include "Clipboard/ClipRow.h"
#include "Clipboard/ClipboardNotes.h"
#include "Clipboard/ReferenceFile.h"
#include "Panel/PanelPages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quorlen {

class AccessCard;
class Clock;
class ClipboardController;
class ClipboardViewList;
class ClipboardViewModel;
class EmptyNote;
class PanelState;
class Preferences;

// The panel's Clipboard tab: Today's focus lead, the card of the panel's project, the squash
// notice of copies, then a scrolling column with the clipboard access card and one block: the
// copies of the tab's place as tiles, the saved sections of the place, or a note saying why
// nothing is listed. It reads the controller, the panel state and the preferences each time
// they change and keeps only which tile the keyboard selected.
class ClipboardView final : public QWidget {
    Q_OBJECT

public:
    struct Sources {
        // The tab's place; none for every copy.
        std::function<std::optional<RootPath>()> place = [] { return std::nullopt; };
        std::function<bool(const RootPath&)> isSite = [](const RootPath&) { return false; };
        PanelPages::Page todaysFocus;
        std::function<QWidget*(const RootPath& project, QWidget* parent)> projectCard;
        PanelPages::Page squashNotice;
        // The card of the saved sections of a place; none shows their titles in a plain list.
        std::function<QWidget*(const RootPath& place, std::vector<ReferenceFile::Item> items,
                               bool allCopies, QWidget* parent)>
            savedCard;
        ClipRow::Details details;
    };

    ClipboardView(PanelState& state, ClipboardController& clipboard, Preferences& preferences,
                  const Clock& clock, Sources sources, QWidget* parent = nullptr);
    ~ClipboardView() override;

    // The list keys: Up and Down select a copy, Return and Space open or close the selected one.
    bool keyPressed(const QKeyEvent& event);
    // Down from the search field: the first copy is selected.
    bool enterList();

    std::optional<QUuid> selected() const { return m_selected; }
    ClipboardViewModel& model() const { return *m_model; }
    ClipboardViewList* list() const;
    QScrollArea* scrollArea() const { return m_scroll; }
    AccessCard* accessCard() const;
    // The note shown instead of a list; none while a list or saved items show.
    QString note() const;
    QString footer() const;
    QWidget* projectCard() const;

    // Worked out again from everything the tab reads.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshHead();
    void showBlock(ClipboardNotes::Content::Block block, const QString& note);
    void showSaved(const std::optional<RootPath>& place);
    void followScroll();
    void select(std::optional<QUuid> id);
    ClipRow::Context tileContext() const;

    PanelState& m_state;
    ClipboardController& m_clipboard;
    Preferences& m_preferences;
    const Clock& m_clock;
    Sources m_sources;
    ClipboardViewModel* m_model;
    QVBoxLayout* m_head;
    QWidget* m_focus = nullptr;
    QPointer<QWidget> m_projectCard;
    std::optional<RootPath> m_cardProject;
    QWidget* m_notice = nullptr;
    QScrollArea* m_scroll;
    QVBoxLayout* m_body;
    QPointer<AccessCard> m_card;
    std::optional<ClipboardNotes::Card> m_cardKind;
    std::optional<ClipboardNotes::Content::Block> m_blockKind;
    QPointer<QWidget> m_block;
    QPointer<EmptyNote> m_note;
    QPointer<ClipboardViewList> m_list;
    QPointer<QLabel> m_footer;
    std::optional<QUuid> m_selected;
    QTimer m_ages;
    bool m_refreshing = false;
};

}  // namespace quorlen

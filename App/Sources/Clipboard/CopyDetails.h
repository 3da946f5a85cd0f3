#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Clipboard/CopyDetailsParts.h"
#include "Clipboard/PreviewText.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QSpacerItem;
class QVBoxLayout;

namespace quorlen {

class AgentMapList;
class Chip;
class ChoiceRow;
class ClipboardController;
class QuestionCard;
class TransformChips;

// The open block of a copy's tile: the image choices of media, the triage card, the agent map,
// the question card, or the transform chips and preview of text, each over its row of action
// buttons. While the controller holds a form open on the copy (save to post, add as item, save
// as reference) the form stands in place of the details (under the image chips for a post);
// when it closes the details come back, with the keyboard on the button that opened it. It
// follows the copy and the controller's flags as they change; it holds nothing of its own.
class CopyDetails final : public QWidget {
    Q_OBJECT

public:
    using Card = std::function<QWidget*(const ClipboardEntry&, ClipboardController&, QWidget*)>;
    struct Context {
        std::function<ClipTransformSet()> hidden = [] { return ClipTransformSet(); };
        // How a link in the preview opens.
        PreviewText::Open openLink = [](const QUrl&) {};
        bool offersClaude = true;
        // The triage list's card.
        Card triageCard = triageStandIn;
        // The tab's place, where the forms look for drafts and reference files.
        std::optional<RootPath> scope;
        // Whether a post is the focus file: the focus post leads the drafts.
        std::function<bool(const RootPath&)> isFocus;
    };
    // The form the controller holds open on the copy.
    enum class Form { none, saveToPost, capture, save };

    CopyDetails(const ClipboardEntry& entry, ClipboardController& clipboard, Context context,
                QWidget* parent = nullptr);

    // Until the triage card is part of the tab, an empty block of its own name.
    static QWidget* triageStandIn(const ClipboardEntry& entry, ClipboardController& clipboard,
                                  QWidget* parent);

    CopyDetailsParts::Kind kind() const { return m_kind; }
    ChoiceRow* actions() const;
    const std::vector<CopyDetailsParts::Action>& actionList() const { return m_actionList; }
    QuestionCard* questionCard() const;
    TransformChips* transforms() const;
    AgentMapList* agentMap() const;
    QWidget* triageCard() const { return m_triage; }
    const std::vector<Chip*>& imageChips() const { return m_imageChips; }
    Chip* qaChip() const;
    Form formKind() const { return m_formKind; }
    // The open form; none while the details show.
    QWidget* form() const { return m_form; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    void build();
    void clear();
    void buildImageChips();
    void updateActions();
    void run(CopyDetailsParts::Act act);
    std::optional<ClipboardEntry> current() const;
    Form heldForm() const;
    void followForm();
    QWidget* makeForm(Form form);
    void showParts();

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    Context m_context;
    CopyDetailsParts::Kind m_kind;
    QVBoxLayout* m_column;
    QPointer<QuestionCard> m_questions;
    QPointer<TransformChips> m_transforms;
    QPointer<AgentMapList> m_map;
    QPointer<QWidget> m_triage;
    QPointer<Chip> m_qaChip;
    QPointer<QWidget> m_imageHost;
    std::vector<Chip*> m_imageChips;
    std::vector<CopyDetailsParts::ImageChip> m_imageSpecs;
    QPointer<ChoiceRow> m_actions;
    std::vector<CopyDetailsParts::Action> m_actionList;
    Form m_formKind = Form::none;
    QPointer<QWidget> m_form;
    QSpacerItem* m_formGap = nullptr;
    std::vector<QPointer<QWidget>> m_hidden;  // the parts the open form hid
};

}  // namespace quorlen

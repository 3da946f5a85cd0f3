#pragma once

#include "Clipboard/ClipboardController.h"

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QMenu;

namespace quorlen {

class CardField;
class EditCard;
class OpenThumbnail;

// The inline card that saves a copied image into a draft post: it picks the draft, takes the
// alt text and the file name (which follows the suggestion until the user types one), offers
// to make a single-file post a folder post, and says in one sentence what Save will do. The
// plan is worked out afresh on every change and again inside Save, from the controller.
class SaveToPostForm final : public QWidget {
    Q_OBJECT

public:
    using IsFocus = std::function<bool(const RootPath&)>;
    SaveToPostForm(ClipboardEntry entry, ClipboardController& clipboard, IsFocus isFocus,
                   std::optional<RootPath> scope, QWidget* parent = nullptr);

    std::optional<ClipboardController::PostChoice> current() const;
    std::optional<ClipboardController::SavePlan> plan() const;
    // The note as plain text; empty when there is none.
    QString note() const;
    void save();
    void cancel();

    EditCard* card() const { return m_card; }
    CardField* altField() const { return m_alt; }
    QLineEdit* nameField() const { return m_name; }
    // Shown only for a single-file Hugo post on a site that keeps bundles.
    QCheckBox* folderPostBox() const { return m_folderPost; }
    // The draft menu while it is open.
    QMenu* menu() const { return m_menu; }
    // The copy's picture over the card; none without an image.
    OpenThumbnail* thumbnail() const { return m_thumbnail; }

private:
    struct Shape {
        QString destination;
        bool chooses = false;
        bool folderPost = false;
        bool operator==(const Shape&) const = default;
    };
    std::vector<ClipboardController::PostChoice> choices() const;
    std::optional<ClipImage> image() const;
    QString suggested(const std::optional<ClipboardController::PostChoice>& choice) const;
    QString sentence(const ClipboardController::PostChoice& choice,
                     const ClipboardController::SavePlan& plan, bool rich) const;
    void refresh();
    void build(const Shape& shape);
    void openMenu(QWidget* at);

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    IsFocus m_isFocus;
    std::optional<RootPath> m_scope;
    std::optional<ClipboardController::PostChoice> m_chosen;
    bool m_named = false;
    bool m_wantsFolderPost = true;
    QString m_suggestion;  // the suggestion the name last followed
    std::optional<Shape> m_shape;
    EditCard* m_card = nullptr;
    QWidget* m_altBox = nullptr;  // the alt text's label over its field
    CardField* m_alt = nullptr;
    QLineEdit* m_name = nullptr;
    QWidget* m_extra = nullptr;
    QCheckBox* m_folderPost = nullptr;
    QMenu* m_menu = nullptr;
    OpenThumbnail* m_thumbnail = nullptr;
};

}  // namespace quorlen

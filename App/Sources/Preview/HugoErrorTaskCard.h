#pragma once

#include "Paths/RootPath.h"
#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace quorlen {

class CardField;
class EditCard;
class PostsController;

// The card that turns a preview's failure line into a task: which of the project's task files
// it goes to (a menu when there are several), where in it, the text to edit, and "Add Task".
// An add waits for its write; a second submit meanwhile writes nothing. A refused add keeps
// the card with the refusal; a written one closes it.
class HugoErrorTaskCard final : public QWidget {
    Q_OBJECT

public:
    HugoErrorTaskCard(const HugoSite& site, const QString& line, PostsController& posts,
                      QWidget* parent = nullptr);
    ~HugoErrorTaskCard() override;

    // The file the task goes to: the one picked, else the first offered.
    std::optional<RootPath> target() const;
    void pick(const RootPath& file);
    QString note() const;
    bool canAdd() const;
    void add();
    void cancel();
    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    // The note when the target's file is there, or is made by the add.
    static QString note(const QString& fileName, bool exists);

private:
    void render();
    std::vector<RootPath> files() const;
    bool exists() const;

    HugoSite m_site;
    PostsController& m_posts;
    CardField* m_field = nullptr;
    EditCard* m_card = nullptr;
    std::vector<RootPath> m_shownFiles;
    std::optional<RootPath> m_file;
    std::optional<QString> m_refusal;
    bool m_adding = false;
};

}  // namespace quorlen

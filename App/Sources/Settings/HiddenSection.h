#pragma once

#include "Settings/SettingsGroup.h"

#include <functional>

class QLabel;

namespace quorlen {

class CappedList;
class Library;
struct RootPath;

// The Advanced pane's "Hidden" group: everything put away elsewhere (dismissed suggestions,
// health checks, unlinked tags, sites kept inside their project, …), each with the one button
// that brings it back. A row goes when the library's next snapshot no longer lists it.
class HiddenSection final : public SettingsGroup {
    Q_OBJECT
public:
    explicit HiddenSection(Library& library, QWidget* parent = nullptr);

    QLabel* nothing() const { return m_nothing; }
    CappedList* list() const { return m_list; }

private:
    void fill();
    void add(const QString& title, const QString& detail, const QString& button,
             const QString& help, std::function<void()> action);
    QString name(const RootPath& path) const;
    QString siteName(const RootPath& path) const;

    Library& m_library;
    QLabel* m_nothing;
    CappedList* m_list;
};

}  // namespace quorlen

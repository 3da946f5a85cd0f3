#pragma once

#include "Shell/AppNotices.h"
#include "Store/IndexSettings.h"

#include <QFuture>
#include <QObject>

#include <functional>
#include <optional>

namespace quorlen {

class Library;
class SettingsFile;

// Turns the app's problems into its notices: the library's problem sentence, with what stands
// behind a problem of the index and what to do about it (for a damaged index, the offer to keep
// it aside and read the folders again), and what was found of the settings file at launch.
class ProblemNotices final : public QObject {
    Q_OBJECT

public:
    ProblemNotices(Library& library, AppNotices& notices,
                   std::function<IndexSettings()> indexSettings, QObject* parent = nullptr);

    // Says once what the launch found of the settings file, when it found something.
    void settingsFound(const SettingsFile& file);
    // The look at the data folder behind the latest problem (finished when none runs).
    QFuture<void> looked() const { return m_looked; }

private:
    void problemChanged();
    void readAgain();

    Library& m_library;
    AppNotices& m_notices;
    std::function<IndexSettings()> m_indexSettings;
    quint64 m_generation = 0;
    bool m_readingAgain = false;
    QFuture<void> m_looked;
};

}  // namespace quorlen

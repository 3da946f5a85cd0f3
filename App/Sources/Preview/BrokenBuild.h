#pragma once

#include <QLabel>
#include <QStringList>

namespace quorlen {

// The amber sentence under a running site's address when its last change did not build and the
// server keeps serving the build before it: where the last problem lies, or what it says.
class BrokenBuild final : public QLabel {
    Q_OBJECT

public:
    // `folder`: the site's build folder, so paths in the errors read relative to it.
    BrokenBuild(const QStringList& errors, const QString& folder, QWidget* parent = nullptr);

    // The sentence, with the Markdown marks of the errors kept.
    static QString sentence(const QStringList& errors, const QString& folder);
};

}  // namespace quorlen

#pragma once

#include <QString>

namespace quorlen {

// Holds access to one open watched folder. Without a sandbox access is always granted, but
// the start/stop pairing is kept so the engine ends each folder's access exactly once.
class HeldAccess {
public:
    explicit HeldAccess(QString folderPath);
    ~HeldAccess();
    HeldAccess(const HeldAccess&) = delete;
    HeldAccess& operator=(const HeldAccess&) = delete;

    const QString& path() const { return m_path; }
    bool isHeld() const { return m_started; }
    // Ends the access if it is held; later calls do nothing.
    void stop();

private:
    QString m_path;
    bool m_started = false;
};

}  // namespace quorlen

#pragma once

#include <QLockFile>
#include <QString>

namespace velbrook::gui {

// The one-instance-per-program-folder rule: a lock file in the program folder, held while the
// program runs. A lock left by a program that crashed names a process that no longer runs and
// is taken over.
class SingleInstance final {
public:
    static QString lockFileName() { return QStringLiteral("velbrook.lock"); }

    explicit SingleInstance(const QString& programFolder);

    // True when this instance now holds the lock (creating the program folder if needed).
    bool acquire();
    bool held() const { return m_lock.isLocked(); }

private:
    QString m_folder;
    QLockFile m_lock;
};

}  // namespace velbrook::gui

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

    enum class Result { Acquired, HeldElsewhere, Unavailable };

    // Takes the lock, creating the program folder if needed. Unavailable when no lock file can
    // be made there at all (a folder that cannot be written): that is no second instance.
    Result tryAcquire();
    // True when this instance now holds the lock.
    bool acquire() { return tryAcquire() == Result::Acquired; }
    bool held() const { return m_lock.isLocked(); }

  private:
    QString m_folder;
    QLockFile m_lock;
};

}  // namespace velbrook::gui

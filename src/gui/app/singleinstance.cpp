#include "gui/app/singleinstance.h"

#include <QDir>

namespace velbrook::gui {

SingleInstance::SingleInstance(const QString& programFolder)
    : m_folder(programFolder), m_lock(QDir(programFolder).filePath(lockFileName())) {
    // Never stale by age: a program may run for weeks. A dead holder is still detected.
    m_lock.setStaleLockTime(0);
}

SingleInstance::Result SingleInstance::tryAcquire() {
    if (m_lock.isLocked()) return Result::Acquired;
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(0)) return Result::Acquired;
    return m_lock.error() == QLockFile::LockFailedError ? Result::HeldElsewhere : Result::Unavailable;
}

}  // namespace velbrook::gui

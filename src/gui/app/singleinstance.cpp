#include "app/singleinstance.h"

#include <QDir>

namespace velbrook::gui {

SingleInstance::SingleInstance(const QString& programFolder)
    : m_folder(programFolder), m_lock(QDir(programFolder).filePath(lockFileName())) {
    // Never stale by age: a program may run for weeks. A dead holder is still detected.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::acquire() {
    if (m_lock.isLocked()) return true;
    QDir().mkpath(m_folder);
    return m_lock.tryLock(0);
}

}  // namespace velbrook::gui

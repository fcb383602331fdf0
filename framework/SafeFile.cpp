#include "framework/SafeFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace fw {

QString WriteFileReplacing(const QString& path, const QByteArray& bytes) {
    const QFileInfo existing(path);
    const QFileDevice::Permissions permissions = existing.exists()
                                                     ? existing.permissions()
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (!file.setPermissions(permissions) || file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace fw

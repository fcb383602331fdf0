#include "reports/ReportFiles.h"

#include "reports/RtfWriter.h"

#include <QSaveFile>

namespace ReportFiles {
namespace {

QString write(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace

QString WritePlainText(const QString& path, const QString& text) {
    return write(path, text.toUtf8());
}

QString WriteRichText(const QString& path, const StyledText& text) {
    return write(path, RtfWriter::Write(text));
}

} // namespace ReportFiles

#include "reports/ReportFiles.h"

#include "framework/SafeFile.h"
#include "reports/RtfWriter.h"

namespace ReportFiles {
namespace {

QString write(const QString& path, const QByteArray& bytes) {
    return fw::WriteFileReplacing(path, bytes);
}

} // namespace

QString WritePlainText(const QString& path, const QString& text) {
    return write(path, text.toUtf8());
}

QString WriteRichText(const QString& path, const StyledText& text) {
    return write(path, RtfWriter::Write(text));
}

} // namespace ReportFiles

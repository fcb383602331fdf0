#include "reports/ReportFiles.h"

#include "framework/FileNames.h"
#include "framework/SafeFile.h"
#include "reports/RtfWriter.h"

namespace ReportFiles {
namespace {

QString write(const QString& path, const QByteArray& bytes) {
    return fw::WriteFileReplacing(path, bytes);
}

#ifdef Q_OS_WIN
const QString kLineEnd = QStringLiteral("\r\n");
#else
const QString kLineEnd = QStringLiteral("\n");
#endif

// The report's lines end in a carriage return alone, which this platform's tools read as no line end
// at all: a file to hand on ends its lines the platform's way. A carriage return and line feed that a
// note brought along are one line end.
QString withPlatformLineEnds(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += kLineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString SuggestedName(const QString& projectID, const QString& extension) {
    return fw::ProposedFileName(projectID, QLatin1Char('.') + extension, QStringLiteral("Report"));
}

QString WritePlainText(const QString& path, const QString& text) {
    return write(path, withPlatformLineEnds(text).toUtf8());
}

QString WriteRichText(const QString& path, const StyledText& text, double defaultPoints) {
    return write(path, RtfWriter::Write(text, defaultPoints));
}

} // namespace ReportFiles

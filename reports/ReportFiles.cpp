#include "reports/ReportFiles.h"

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
    // A "/" made the save dialog take the ID for a folder and offer only what followed it.
    QString name;
    name.reserve(projectID.size());
    for (const QChar c : projectID)
        name +=
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('-') : c;
    // Nothing but dots would name the folder itself or the one above it.
    if (name.trimmed().isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("Report");
    return name + QLatin1Char('.') + extension;
}

QString WritePlainText(const QString& path, const QString& text) {
    return write(path, withPlatformLineEnds(text).toUtf8());
}

QString WriteRichText(const QString& path, const StyledText& text, double defaultPoints) {
    return write(path, RtfWriter::Write(text, defaultPoints));
}

} // namespace ReportFiles

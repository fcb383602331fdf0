/*
 * Holds the help's settings and passes pages, searches and script errors to the registered viewer
 * host; without a host they are dropped. The host and the source of script objects are shared by
 * all engines, and the source is asked once, while an engine is constructed. The engine also
 * decodes page bytes by their charset and lends out a small off-screen canvas.
 */
#include "help/viewer/QuillmapEngine.h"

#include "framework/AppFolder.h"
#include "help/render/qmPainterGraphics.h"
#include "help/viewer/HelpPictures.h"
#include "help/viewer/QMScripter.h"
#include "help/viewer/QuillmapGlobals.h"
#include "help/viewer/QuillmapViewerHost.h"

#include <QPainter>
#include <QStringDecoder>

namespace {

// The host is not owned here, so it must outlive its registration.
QuillmapViewerHost*& hostSlot() {
    static QuillmapViewerHost* host = nullptr;
    return host;
}

std::function<std::shared_ptr<QObject>()>& scriptObjectSource() {
    static std::function<std::shared_ptr<QObject>()> source;
    return source;
}

bool is(const QString& name, const char* other) {
    return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
}

// Windows code page 1252: Latin 1 with printable characters in 0x80 to 0x9F.
QString fromCp1252(const QByteArray& bytes) {
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        // char may be signed; without the cast a byte such as 0x85 would be negative and miss the
        // range test below.
        const auto b = static_cast<unsigned char>(c);
        // 0x85 takes entry 5, which is U+2026, while 0x41 and 0xE9 lie outside the table and keep
        // their value.
        out.append(b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

QString decodeWith(QStringDecoder&& decoder, const QByteArray& text) {
    return decoder.isValid() ? QString(decoder.decode(text)) : QString::fromUtf8(text);
}

} // namespace

QuillmapEngine::QuillmapEngine() {
    AutoSet = false;
    // These four are global, so making another engine sets them back to the defaults for everyone.
    QuillmapGlobals::QMHelpWidth = 700;
    QuillmapGlobals::QMHelpHeight = 400;
    QuillmapGlobals::QMHelpTop = 80;
    QuillmapGlobals::QMHelpLeft = 50;
    IconCategory = HelpPictures::Picture(QStringLiteral("bookblue"));
    IconCategoryOpen = HelpPictures::Picture(QStringLiteral("bookblueopen"));
    IconPage = HelpPictures::Picture(QStringLiteral("docwhite"));
    FontName = QStringLiteral("Arial");
    AltFont = QStringLiteral("Helvetica");
    SizeNormal = 12;
    SizeH1 = 24;
    SizeH2 = 20;
    SizeH3 = 16;
    SizeSmall = 9;
    // With no source set, the script object stays null and scripts run with the language's
    // built-ins alone.
    if (const auto& source = scriptObjectSource())
        ScriptObject = source();
    UseVirtualVolume = false;
    if (!UseVirtualVolume)
        HelpFolder = fw::AppFile(QStringLiteral("Help"));
    HomePage = QStringLiteral("introduction.html");
    HelpTitle = QStringLiteral("Ardvels User Guide");
}

QuillmapEngine::~QuillmapEngine() {
    // The graphics draws through the painter and the painter works on TempQMPic, so they go in
    // this order, while the image still exists.
    m_tempGraphics.reset();
    m_tempPainter.reset();
}

void QuillmapEngine::Run(const QFileInfo& page) {
    if (auto* host = hostSlot())
        host->RunPage(*this, page.filePath());
}

void QuillmapEngine::Run(const QString& searchText) {
    if (auto* host = hostSlot())
        host->RunSearch(*this, searchText);
}

void QuillmapEngine::RunScript(const QString& source) {
    QMScripter scripter;
    scripter.Context = ScriptObject.get();
    scripter.Source = source;
    // This waits until the script has ended or its time limit has passed. An empty answer means it
    // ran to its end, so nothing is reported.
    const QString error = scripter.Run();
    if (!error.isEmpty())
        if (auto* host = hostSlot())
            host->ReportError(error);
}

bool QuillmapEngine::PrepareVV() {
    // No volume format is supported: help lives in the folder only.
    HelpFolder.clear();
    return false;
}

QString QuillmapEngine::PageEncoding(const QByteArray& text, const QString& charset) const {
    QStringDecoder known(charset.toLatin1().constData());
    // Qt's own decoders come first, and the names below matter only where Qt does not know the
    // charset. An empty charset matches none of them and is read as UTF-8.
    if (!charset.isEmpty() && known.isValid()) {
        if (is(charset, "UTF-8"))
            return QString::fromUtf8(text);
        if (is(charset, "ISO-8859-1"))
            return QString::fromLatin1(text);
        return known.decode(text);
    }
    // Windows-1252 gets here when this Qt has no decoder for it, and the built-in table takes
    // over.
    if (is(charset, "ISO-8859-1") || is(charset, "Windows-1252"))
        return fromCp1252(text);
    if (is(charset, "US-ASCII"))
        return QString::fromLatin1(text);
    if (is(charset, "UTF-16"))
        return decodeWith(QStringDecoder(QStringConverter::Utf16), text);
    // The Japanese and Chinese sets only where the platform has them; otherwise as UTF-8.
    return QString::fromUtf8(text);
}

qmGraphics& QuillmapEngine::TempGraphics() {
    // A null image means nothing has been built yet. Image, painter and graphics are made together
    // and then reused, so later callers find whatever was drawn or set before.
    if (TempQMPic.isNull()) {
        TempQMPic = QImage(32, 32, QImage::Format_ARGB32_Premultiplied);
        TempQMPic.fill(Qt::white);
        m_tempPainter = std::make_unique<QPainter>(&TempQMPic);
        m_tempGraphics = std::make_unique<qmPainterGraphics>(*m_tempPainter);
    }
    return *m_tempGraphics;
}

QCursor QuillmapEngine::ShowCursorNormal() const {
    return QCursor(Qt::ArrowCursor);
}

QCursor QuillmapEngine::ShowCursorLink() const {
    return QCursor(Qt::ArrowCursor);
}

void QuillmapEngine::SetViewerHost(QuillmapViewerHost* host) {
    // Null is allowed and turns both forms of Run into calls that do nothing.
    hostSlot() = host;
}

QuillmapViewerHost* QuillmapEngine::ViewerHost() {
    return hostSlot();
}

void QuillmapEngine::SetScriptObjectSource(std::function<std::shared_ptr<QObject>()> source) {
    // Only engines made after this call use the new source; existing ones keep the object they
    // were given.
    scriptObjectSource() = std::move(source);
}

/*
 * Builds fonts sized in pixels from stored settings and sets the application's default font.
 */
#include "UiFont.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QWidget>

namespace fw {

QString UiFontFamily() {
    return QStringLiteral("Liberation Sans");
}

int UiFontPixelSize() {
    return 12;
}

QFont UiFont() {
    QFont f(UiFontFamily());
    f.setPixelSize(UiFontPixelSize());
    return f;
}

QFont StoredFont(const QString& family, int pixelSize, bool bold, QFont base) {
    // An empty family with size 0 gives Liberation Sans at 12 pixels. Boldness always comes from
    // the argument, whatever base had.
    base.setFamily(family.isEmpty() || family == QLatin1String("System") ? UiFontFamily() : family);
    base.setPixelSize(pixelSize > 0 ? pixelSize : UiFontPixelSize());
    base.setBold(bold);
    return base;
}

void SetTextPixelSize(QWidget* control, int pixels) {
    if (!control || pixels <= 0)
        return;
    // Starts from the control's present font, so family and style stay.
    QFont f = control->font();
    f.setPixelSize(pixels);
    control->setFont(f);
}

void InstallUiFont() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    // Set only once qApp exists, so a call made too early leaves the work to a later one.
    installed = true;
    // The program's fonts, shipped beside it: a system without them still draws and prints in them.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    // The files are added before the default font is set, so its family can come from them. A
    // missing folder just lists nothing.
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    QApplication::setFont(UiFont());
}

} // namespace fw

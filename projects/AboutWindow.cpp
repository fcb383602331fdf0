/*
 * Builds a fixed-size, application-modal box over a backdrop picture. The constructor creates a
 * label and a button from a table of records, then looks the label up by name to style it.
 * AboutText supplies the wording as one string, whose carriage returns become line feeds just for
 * the label.
 */
#include "projects/AboutWindow.h"

#include "mainwindow/SupportLinks.h"
#include "projects/ProjectPictures.h"
#include "ui/texts/Strings.h"

#include <QLabel>

AboutWindow::AboutWindow() : BackdropWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(Strings::HelpAboutStr());
    InitProjectPictures();
    SetBackdrop(QStringLiteral("avmagglass"));
    // Both controls are centred in these 300 pixels: 30 + 240 + 30 for the text, 110 + 80 + 110
    // for the button. A new width calls for new left positions.
    setFixedSize(300, 376);
    AddControls({
        {"PushButton1",
         "PushButton",
         110,
         336,
         80,
         20,
         Strings::CloseStr(),
         "System",
         0,
         false,
         {},
         {{"default", true}, {"cancel", true}}}, // the one button is both
        {"StaticText1", "StaticText", 30, 52, 240, 234,
         QString(AboutText()).replace(QLatin1Char('\r'), QLatin1Char('\n')), "System"},
    });
    // The lookup has to follow AddControls, which creates the label, and its result is used
    // without a null check.
    auto* text = Control<QLabel>(QStringLiteral("StaticText1"));
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text->setStyleSheet(QStringLiteral("color: black;"));
    BindHandlers();
}

AboutWindow* AboutWindow::Shared() {
    return fw::Window::Shared<AboutWindow>();
}

QString AboutWindow::SalesAddress() {
    return QStringLiteral("sales@ardvels.com");
}
QString AboutWindow::Description() {
    return QStringLiteral("Audit planning, work papers and findings for audit teams");
}

QString AboutWindow::AboutText() {
    // Each empty entry becomes a blank line when joined. The trailing spaces matter, as they
    // separate words within a line.
    const QStringList lines = {
        QStringLiteral("Ardvels"),
        QStringLiteral("v2.52"),
        QString(),
        QStringLiteral("Cobbleworth Software"),
        QString(),
        Description(),
        QString(),
        QStringLiteral("For more information, visit "),
        SupportLinks::WebSite() + QStringLiteral(" or "),
        QStringLiteral("email ") + SalesAddress(),
    };
    return lines.join(QLatin1Char('\r'));
}

void AboutWindow::PushButton1_Action() {
    close();
}

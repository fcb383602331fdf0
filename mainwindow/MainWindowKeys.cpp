#include "mainwindow/MainWindowKeys.h"

#include "mainwindow/ArdvelsWindow.h"
#include "toolbar/DWToolbar.h"

#include <QKeySequence>
#include <QShortcut>

namespace MainWindowKeys {

void Install(ArdvelsWindow& window) {
    auto* close = new QShortcut(QKeySequence::Close, &window);
    QObject::connect(close, &QShortcut::activated, &window, [&window] { window.close(); });
    auto* signOff = new QShortcut(QKeySequence(QLatin1String(kSignOff)), &window);
    QObject::connect(signOff, &QShortcut::activated, &window, [&window] {
        // The item follows its name wherever the person moved it on the bar.
        if (DWToolbar* bar = window.ToolBar())
            bar->Press(bar->IndexOfName(QStringLiteral("StatusMenu")));
    });
}

} // namespace MainWindowKeys

/*
 * Turns gaps in the bound member table into a start-up decision. Binding fills the table from the
 * host, the empty entries are listed by library and lookup text, and a non-empty message is shown
 * and becomes exit status 1. The host must have loaded its libraries before this runs, because
 * binding copies what is registered at that moment.
 */
#include "PluginBinding.h"
#include "framework/UiServices.h"

namespace fw {

QString MissingMembersMessage(const PluginHost& host, const PluginEntryTable& table) {
    const QList<PluginEntry> missing = table.Missing();
    if (missing.isEmpty())
        return {};
    QStringList lines;
    QStringList unloaded;
    for (PluginEntry e : missing) {
        const PluginEntryText& t = PluginEntryTable::TextOf(e);
        const QString library = QString::fromLatin1(t.library);
        lines << QStringLiteral("%1: %2").arg(library, QString::fromLatin1(t.text));
        // A library that did load but lacks members is listed above without a load error. One that
        // failed is named once, however many of its members are missing.
        if (!host.IsLoaded(library) && !unloaded.contains(library))
            unloaded << library;
    }
    QString message = QStringLiteral("Ardvels cannot start: these members of its plug-in libraries are missing.\n\n") +
                      lines.join(QLatin1Char('\n'));
    for (const QString& library : unloaded) {
        const QString error = host.LoadError(library);
        message += QStringLiteral("\n\nThe library %1 could not be loaded").arg(library) +
                   (error.isEmpty() ? QStringLiteral(".") : QStringLiteral(": %1").arg(error));
    }
    return message;
}

int BindPluginEntries(const PluginHost& host, PluginEntryTable& table) {
    table.Bind(host);
    const QString message = MissingMembersMessage(host, table);
    if (message.isEmpty())
        return 0;
    Ui().MsgBox(message);
    return 1;
}

} // namespace fw

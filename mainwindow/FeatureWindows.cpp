/*
 * Keeps one table of window openers by name, so that a caller can open a window knowing only its
 * name; both ways of registering end in RegisterWith, where a later opener replaces an earlier
 * one.
 */
#include "mainwindow/FeatureWindows.h"

#include <QHash>

namespace {

QHash<QString, FeatureWindows::OpenerWith>& openers() {
    // Made at first use, so registering works even during static initialisation.
    static QHash<QString, FeatureWindows::OpenerWith> o;
    return o;
}

} // namespace

void FeatureWindows::Register(const QString& name, Opener opener) {
    if (opener)
        RegisterWith(name, [opener = std::move(opener)](const QVariantMap&) { opener(); });
    else
        RegisterWith(name, {});
}

void FeatureWindows::RegisterWith(const QString& name, OpenerWith opener) {
    if (opener)
        openers().insert(name, std::move(opener));
    else
        openers().remove(name);
}

bool FeatureWindows::IsRegistered(const QString& name) {
    return openers().contains(name);
}

bool FeatureWindows::Open(const QString& name, const QVariantMap& what) {
    // A copy: the opener may register or remove windows while it runs.
    const OpenerWith opener = openers().value(name);
    if (!opener)
        return false;
    opener(what);
    return true;
}

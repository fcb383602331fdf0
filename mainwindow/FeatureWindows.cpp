#include "mainwindow/FeatureWindows.h"

#include <QHash>

namespace {

QHash<QString, FeatureWindows::Opener>& openers() {
    static QHash<QString, FeatureWindows::Opener> o;
    return o;
}

} // namespace

void FeatureWindows::Register(const QString& name, Opener opener) {
    if (opener)
        openers().insert(name, std::move(opener));
    else
        openers().remove(name);
}

bool FeatureWindows::IsRegistered(const QString& name) {
    return openers().contains(name);
}

bool FeatureWindows::Open(const QString& name) {
    // A copy: the opener may register or remove windows while it runs.
    const Opener opener = openers().value(name);
    if (!opener)
        return false;
    opener();
    return true;
}

/*
 * Keeps two strings for the whole process and builds a mail link from one of them. Set replaces
 * both; later calls see the new values, while strings returned earlier stay as they were.
 */
#include "mainwindow/SupportLinks.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

// Returns a reference so that Set can assign through it. The static is built on first use, so the
// order in which source files are initialised does not matter.
QString& webSite() {
    static QString s = QStringLiteral("https://www.ardvels.com/");
    return s;
}

QString& supportAddress() {
    static QString s = QStringLiteral("support@ardvels.com");
    return s;
}

} // namespace

QString SupportLinks::WebSite() {
    return webSite();
}
QString SupportLinks::SupportAddress() {
    return supportAddress();
}

void SupportLinks::Set(const QString& site, const QString& address) {
    webSite() = site;
    supportAddress() = address;
}

QString SupportLinks::SupportMailUrl() {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(supportAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Ardvels Support"));
    url.setQuery(query);
    // Full encoding turns the blank in the subject into %20, which a mail link needs.
    return url.toString(QUrl::FullyEncoded);
}

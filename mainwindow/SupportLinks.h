#pragma once
#include <QString>

// The maker's web site and support address, settings of the installation.
class SupportLinks {
public:
    static QString WebSite();
    static QString SupportAddress();
    static void Set(const QString& webSite, const QString& supportAddress);

    // A mailto: link to the support address with the subject "Ardvels Support".
    static QString SupportMailUrl();
};

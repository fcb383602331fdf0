/*
 * Hands openers to two registries: by window name to FeatureWindows, by tool to PaletteTools. Each
 * opener asks UserAccess before it creates or fetches a window, and does nothing when refused.
 * Security's current user and role are read when the opener runs, not when it is registered, so a
 * login made later counts.
 */
#include "users/RegisterUserWindows.h"

#include "app/security/Security.h"
#include "framework/Clock.h"
#include "framework/controls/DateControl.h"
#include "mainwindow/FeatureWindows.h"
#include "ui/palette/PaletteTools.h"
#include "users/AssignWindow.h"
#include "users/ChangePasswordWindow.h"
#include "users/UserAccess.h"
#include "users/UserManWindow.h"

void RegisterUserWindows() {
    // The menu opens new windows modally; the palette the shared user manager, and an assignment
    // window that does not wait and keeps the date control's own start date.
    FeatureWindows::Register(QStringLiteral("UserManWindow"), [] {
        if (UserAccess::MayManage(Security::currentRole))
            (new UserManWindow())->ShowModal();
    });
    FeatureWindows::Register(QStringLiteral("AssignWindow"), [] {
        if (!UserAccess::MayManage(Security::currentRole))
            return;
        // The dates are filled in before ShowModal, because that call waits for the window and
        // later lines would come too late.
        auto* w = new AssignWindow();
        w->DateControl1()->SetDateValue(fw::Today());
        w->DateControl2()->SetDateValue(fw::Today());
        w->ShowModal();
    });
    // This one depends on the user name and not on the role: whoever is logged in may open it.
    FeatureWindows::Register(QStringLiteral("ChangePasswordWindow"), [] {
        if (UserAccess::MayChangePassword(Security::currentUser))
            ChangePasswordWindow::Shared()->ShowModal();
    });
    PaletteTools::SetOpener(PaletteTools::Tool::Manage, [] {
        if (UserAccess::MayManage(Security::currentRole))
            UserManWindow::Shared()->ShowModal();
    });
    PaletteTools::SetOpener(PaletteTools::Tool::Assign, [] {
        if (UserAccess::MayManage(Security::currentRole))
            (new AssignWindow())->show();
    });
    PaletteTools::SetOpener(PaletteTools::Tool::Password, [] {
        if (UserAccess::MayChangePassword(Security::currentUser))
            ChangePasswordWindow::Shared()->ShowModal();
    });
}

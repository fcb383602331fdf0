/*
 * Decides whether a sign-off menu choice signs, shows a message or does nothing. StageFromCaption
 * turns the caption into a stage, Decide applies that stage's rule to the stored names and the
 * current user, and the same stage then gives the picture and the column names. Nothing is stored
 * here; acting on the Decision is left to the caller. The stages build on each other: review needs
 * a preparer, and completion needs a preparer and a reviewer.
 */
#include "mainwindow/tasks/SignOffRules.h"

#include "framework/Text.h"
#include "mainwindow/SignOffDisplay.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/Strings.h"

namespace {

using Decision = SignOffRules::Decision;
using Action = Decision::Action;

Decision sign(const QString& signer) {
    return {Action::Sign, signer, {}};
}
Decision message(const QString& text) {
    return {Action::Message, {}, text};
}
Decision nothing() {
    return {};
}

bool isRole(const QString& role, const char* name) {
    return fw::TextEquals(role, QLatin1String(name));
}

// With an empty role an existing preparer blocks signing, whoever it is. An Administrator or
// Editor may replace another's preparation: stored userA with current userB gives Sign for userB,
// while stored userB gives nothing. A Reviewer gets a message, and any other role gets nothing.
Decision prepared(const QString& role, const QString& preparer, const QString& user) {
    const QString signer = SignOffRules::SignerFor(user);
    if (role.isEmpty()) {
        if (!preparer.isEmpty())
            return message(DialogStrings::AlreadyPreparedStr() + preparer + QLatin1Char('.'));
        return sign(signer);
    }
    if (isRole(role, "Administrator") || isRole(role, "Editor")) {
        // Only a logged-in user preparing again changes nothing. The stored name is compared with the
        // login itself, so a preparation by NonAuthUser differs from an empty user name, as it does for
        // the Reviewed row.
        if (!user.isEmpty() && fw::TextEquals(preparer, user))
            return nothing();
        return sign(signer);
    }
    if (isRole(role, "Reviewer"))
        return message(DialogStrings::CurrentlyReviewerStr());
    return nothing();
}

// Signing needs a preparer, no reviewer yet, and a user other than the preparer: after userA
// prepared, userA gets the message and userB signs.
Decision reviewed(const QString& preparer, const QString& reviewer, const QString& user) {
    if (!preparer.isEmpty() && reviewer.isEmpty() && !fw::TextEquals(preparer, user))
        return sign(SignOffRules::SignerFor(user));
    return message(DialogStrings::SameAsPrepStr());
}

// The user is not compared with the preparer or the reviewer, so either of them may also complete
// the task.
Decision completed(const QString& preparer, const QString& reviewer, const QString& user) {
    if (!preparer.isEmpty() && !reviewer.isEmpty())
        return sign(SignOffRules::SignerFor(user));
    return nothing();
}

} // namespace

SignOffRules::Stage SignOffRules::StageFromCaption(const QString& caption) {
    // The menu's captions must be built with the same separator; a caption that matches no entry
    // ends as None, for which Decide does nothing.
    const QString menu = Strings::ReviewStr() + QStringLiteral(" : ");
    if (fw::TextEquals(caption, menu + Strings::PreparedStr()))
        return Stage::Prepared;
    if (fw::TextEquals(caption, menu + Strings::ReviewedStr()))
        return Stage::Reviewed;
    if (fw::TextEquals(caption, menu + Strings::CompletedStr()))
        return Stage::Completed;
    return Stage::None;
}

QString SignOffRules::NoSelectionMessage(Stage stage) {
    return stage == Stage::Prepared ? QStringLiteral("Please select a task prior to performing sign-off") : QString();
}

SignOffRules::Decision SignOffRules::Decide(Stage stage, const QString& role, const QString& storedPreparer,
                                            const QString& storedReviewer, const QString& currentUser) {
    // The role reaches the Prepared rule alone; review and completion are decided by the names.
    switch (stage) {
    case Stage::Prepared:
        return prepared(role, storedPreparer, currentUser);
    case Stage::Reviewed:
        return reviewed(storedPreparer, storedReviewer, currentUser);
    case Stage::Completed:
        return completed(storedPreparer, storedReviewer, currentUser);
    case Stage::None:
        break;
    }
    return nothing();
}

QString SignOffRules::NonAuthUser() {
    return SignOffDisplay::NonAuthUser();
}

QString SignOffRules::SignerFor(const QString& currentUser) {
    // Without a login the signature still gets a name, so the later stages, which test for an
    // empty name, see this one as signed.
    return currentUser.isEmpty() ? NonAuthUser() : currentUser;
}

QString SignOffRules::Picture(Stage stage) {
    switch (stage) {
    case Stage::Prepared:
        return QStringLiteral("dot4a");
    case Stage::Reviewed:
        return QStringLiteral("dot3a");
    case Stage::Completed:
        return QStringLiteral("dot1a");
    case Stage::None:
        break;
    }
    return {};
}

// DateColumn and UserColumn name a pair, so both must be asked with the same stage. None gives an
// empty name, which must not reach a statement.
QString SignOffRules::DateColumn(Stage stage) {
    switch (stage) {
    case Stage::Prepared:
        return QStringLiteral("prepareDate");
    case Stage::Reviewed:
        return QStringLiteral("reviewDate");
    case Stage::Completed:
        return QStringLiteral("completeDate");
    case Stage::None:
        break;
    }
    return {};
}

QString SignOffRules::UserColumn(Stage stage) {
    switch (stage) {
    case Stage::Prepared:
        return QStringLiteral("prepareUser");
    case Stage::Reviewed:
        return QStringLiteral("reviewUser");
    case Stage::Completed:
        return QStringLiteral("completeUser");
    case Stage::None:
        break;
    }
    return {};
}

// A signature without a login shows its moment, since NonAuthUser names nobody; any other signer
// shows by name.
QString SignOffRules::Caption(const QString& signer, const QString& momentText) {
    return fw::TextEquals(signer, NonAuthUser()) ? momentText : signer;
}

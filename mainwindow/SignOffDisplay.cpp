/*
 * Reduces three pairs of date and user to the furthest sign-off stage reached, with its picture
 * name and caption. The dates alone decide the stage; the user names matter only for the caption.
 */
#include "mainwindow/SignOffDisplay.h"

#include "framework/Text.h"

namespace {

QString signer(const QString& date, const QString& user) {
    return fw::TextEquals(user, SignOffDisplay::NonAuthUser()) ? date : user;
}

} // namespace

QString SignOffDisplay::NonAuthUser() {
    return QStringLiteral("NonAuthUser");
}

SignOffDisplay SignOffDisplay::FromColumns(const QString& prepareDate, const QString& prepareUser,
                                           const QString& reviewDate, const QString& reviewUser,
                                           const QString& completeDate, const QString& completeUser) {
    SignOffDisplay d;
    if (prepareDate.isEmpty())
        return d;
    // Completion counts only on top of a review: with prepare and complete dates but no review
    // date, both tests fail and the task shows as Prepared.
    if (!reviewDate.isEmpty() && !completeDate.isEmpty())
        return {State::Completed, QStringLiteral("dot1a"), signer(completeDate, completeUser)};
    if (!reviewDate.isEmpty())
        return {State::Reviewed, QStringLiteral("dot3a"), signer(reviewDate, reviewUser)};
    return {State::Prepared, QStringLiteral("dot4a"), signer(prepareDate, prepareUser)};
}

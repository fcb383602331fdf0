#pragma once
#include <QString>

// Who may sign a task off as prepared, reviewed or completed, decided from plain values: the
// current role and user and the users already stored in the task's row. Names and roles compare
// with the program's own text comparison.
class SignOffRules {
public:
    enum class Stage { None, Prepared, Reviewed, Completed };

    struct Decision {
        enum class Action { Nothing, Message, Sign };
        Action action = Action::Nothing;
        QString signer;  // Sign: the user stored for the stage
        QString message; // Message: the text to show

        bool operator==(const Decision&) const = default;
    };

    // The Status menu row a toolbar caption names: Strings::ReviewStr, " : " and the row's text.
    static Stage StageFromCaption(const QString& caption);

    // What to show when no task is selected; only the Prepared row says anything.
    static QString NoSelectionMessage(Stage stage);

    static Decision Decide(Stage stage, const QString& role, const QString& storedPreparer,
                           const QString& storedReviewer, const QString& currentUser);

    // The stored signer of a sign-off made without a login, or with an empty user name.
    static QString NonAuthUser();
    // The signer a sign-off by the current user stores.
    static QString SignerFor(const QString& currentUser);

    // The stage's picture, and its date and user columns in the row of Ardvel.
    static QString Picture(Stage stage);
    static QString DateColumn(Stage stage);
    static QString UserColumn(Stage stage);
    // The button's caption after a sign-off: the signer, or the moment when nobody logged in.
    static QString Caption(const QString& signer, const QString& momentText);
};

#include "app/startup/StartupDatabase.h"

#include "app/startup/StartupWiring.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"

#include "framework/UiServices.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Notes whether the person closed the password prompt instead of typing a password, for as long
// as it lives; the prompt installed before is put back afterwards.
class PromptWatch {
public:
    PromptWatch() {
        m_inner = DatabaseMethods::SetPasswordPrompt({});
        DatabaseMethods::SetPasswordPrompt([this] {
            const QString typed = m_inner ? m_inner() : QString();
            m_gaveUp = typed.isEmpty();
            return typed;
        });
    }
    ~PromptWatch() { DatabaseMethods::SetPasswordPrompt(std::move(m_inner)); }
    PromptWatch(const PromptWatch&) = delete;
    PromptWatch& operator=(const PromptWatch&) = delete;

    void reset() { m_gaveUp = false; }
    bool gaveUp() const { return m_gaveUp; }

private:
    DatabaseMethods::PasswordPrompt m_inner;
    bool m_gaveUp = false;
};

// The file opened whole: what an interrupted encryption left beside it can go.
void connected(const StartupDatabase::Tell& tell) {
    if (const QString notice = DatabaseMethods::LastConnectNotice(); !notice.isEmpty())
        tell(notice);
    // Copies beside a file another copy of the program works on may be that copy's work under way.
    if (DatabaseMethods::DB->HoldsFile())
        DatabaseMethods::RemoveStaleCopies(DatabaseMethods::dbFile);
}

QString native(const QString& file) {
    return QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
}

// The key of an encrypted file comes from the password, so typing it again can change the outcome.
bool asksPassword(const QString& file) {
    using namespace DatabaseMethods;
    return !IsPlainDatabaseFile(file) &&
           (QFileInfo::exists(PasswordFileOf(file)) || QFileInfo::exists(PendingPasswordFileOf(file)));
}

QString noPasswordMsg(const QString& file) {
    return DialogStrings::DBConnectErrorStr() +
           QStringLiteral(" No password was given, so the encrypted database %1 was not opened. It was left as it "
                          "is. Start Ardvels again and type the database's password.")
               .arg(native(file));
}

QString notWorkingDatabaseMsg(const QString& why) {
    return DialogStrings::DBConnectErrorStr() + QLatin1Char(' ') + why +
           QStringLiteral(" Move it away, or put the right file in its place, and start Ardvels again.");
}

enum class Attempt { Connected, Missing, Failed, Declined };

// Connects dbFile, asking for its password again after a wrong one. A failure that ends the
// attempt is not told but returned in `failure`, so the caller can say what happens next.
Attempt connectFile(const StartupDatabase::Tell& tell, QString& failure) {
    using namespace DatabaseMethods;
    PromptWatch prompt;
    for (;;) {
        prompt.reset();
        switch (TryDBConnect()) {
        case ConnectResult::Connected:
            connected(tell);
            return Attempt::Connected;
        case ConnectResult::NoFileSet:
        case ConnectResult::FileMissing:
            return Attempt::Missing;
        case ConnectResult::NotWorkingDatabase:
            failure = notWorkingDatabaseMsg(LastConnectError());
            return Attempt::Failed;
        case ConnectResult::HeldElsewhere:
            return Attempt::Declined; // the person chose to quit rather than open it read-only
        case ConnectResult::OpenFailed:
            break;
        }
        if (prompt.gaveUp()) {
            failure = noPasswordMsg(dbFile);
            return Attempt::Failed;
        }
        const QString message = StartupDatabase::NotOpenedMessage(dbFile, LastConnectError());
        if (!asksPassword(dbFile)) {
            failure = message;
            return Attempt::Failed;
        }
        tell(message);
    }
}

// The stored file did not open: the person chooses between the application folder's database,
// named, and quitting. True to go on.
bool goOnWithoutStoredFile(const QString& why, const QString& stored, const QString& appFolderFile) {
    fw::MessageDialogSpec desc;
    desc.icon = fw::MessageDialogSpec::Icon::Caution;
    desc.title = DialogStrings::DBConnectErrorStr();
    desc.message = why;
    desc.explanation = QStringLiteral("Ardvels can go on with the database of the application's folder, %1. What you "
                                      "do then is stored there, not in %2. Or quit, and start Ardvels again once %2 "
                                      "can be opened.")
                           .arg(native(appFolderFile), native(stored));
    desc.actionCaption = QStringLiteral("Go On");
    desc.cancelCaption = QStringLiteral("Quit");
    return fw::Ui().MessageDialog(desc) == fw::MessageDialogSpec::Button::Action;
}

} // namespace

QString StartupDatabase::NotOpenedMessage(const QString& file, const QString& engineError) {
    const QString name = native(file);
    QString what;
    const QFileInfo info(file);
    if (info.isDir())
        what = QStringLiteral("%1 is a folder, not a database file. It was left as it is. Move or rename the folder, "
                              "then start Ardvels again.");
    else if (info.exists() && !info.isReadable())
        what = QStringLiteral("You may not read the database %1: it belongs to ") + info.owner() +
               QStringLiteral(" and its permissions do not let you read it. It was left as it is. Ask its owner to "
                              "let you read and write it, then start Ardvels again.");
    else if (asksPassword(file))
        what = QStringLiteral("The password does not open the database %1. Type it again, or close the prompt to "
                              "quit.");
    else if (!DatabaseMethods::IsPlainDatabaseFile(file))
        what = QStringLiteral("%1 cannot be opened as an Ardvels database: it is another kind of file, a damaged one, "
                              "or a database encrypted without its password file. It was left as it is. Move it away "
                              "to start with a new database, or put back a copy that opens.");
    else
        what = QStringLiteral("The database %1 cannot be opened. It was left as it is. Put back a copy that opens, "
                              "or move it away to start with a new database.");
    QString message = DialogStrings::DBConnectErrorStr() + QLatin1Char(' ') + what.arg(name);
    if (!engineError.isEmpty())
        message += QStringLiteral("\nThe database engine reported: ") + engineError;
    return message;
}

StartupDatabase::Outcome StartupDatabase::ConnectWorkingDatabase(const Tell& tell) {
    QString failure;
    switch (connectFile(tell, failure)) {
    case Attempt::Connected:
        return Outcome::Connected;
    case Attempt::Missing:
        return Outcome::NoDatabase;
    case Attempt::Declined:
        return Outcome::GaveUp;
    case Attempt::Failed:
        break;
    }
    tell(failure);
    return Outcome::GaveUp;
}

bool StartupDatabase::FollowStoredLocation(const Tell& tell) {
    using namespace DatabaseMethods;
    if (!DB)
        return true;
    const QString location = StartupWiring::StoredLocation(*DB);
    if (location.isEmpty())
        return true;
    IsRemote = true;
    const QString file = StartupWiring::FileOfLocation(location);
    const QString firstFile = dbFile;
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        const QString missing = file.isEmpty() ? location : native(file);
        return goOnWithoutStoredFile(
            DialogStrings::DBConnectErrorStr() +
                QStringLiteral(" The working database is stored at %1, but there is no file there (a shared volume "
                               "may not be connected).")
                    .arg(missing),
            file.isEmpty() ? location : file, firstFile);
    }
    // Even the file already open is connected afresh, asking for its password again. The first
    // database stays open until the stored one has opened in its place.
    std::unique_ptr<fw::Database> first = std::move(DB);
    dbFile = file;
    QString failure;
    const Attempt attempt = connectFile(tell, failure);
    if (attempt == Attempt::Connected) {
        first->Close();
        return true;
    }
    if (attempt == Attempt::Declined)
        return false;
    DB = std::move(first);
    dbFile = firstFile;
    Connected = true;
    return goOnWithoutStoredFile(failure, file, firstFile);
}

bool StartupDatabase::HasMergeTable() {
    const auto& db = DatabaseMethods::DB;
    return db && db->SQLSelect(QStringLiteral("Select * FROM Merge")) != nullptr;
}

#include "app/startup/StartupDatabase.h"

#include "app/startup/StartupWiring.h"
#include "app/store/DatabaseMethods.h"
#include "framework/AppFolder.h"
#include "framework/database/Database.h"
#include "ui/texts/DialogStrings.h"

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

} // namespace

QString StartupDatabase::NotOpenedMessage(const QString& engineError) {
    return engineError.isEmpty() ? DialogStrings::DBConnectErrorStr()
                                 : DialogStrings::DBConnectErrorStr() + QLatin1Char('\n') + engineError;
}

StartupDatabase::Outcome StartupDatabase::ConnectWorkingDatabase(const Tell& tell) {
    using namespace DatabaseMethods;
    PromptWatch prompt;
    for (;;) {
        prompt.reset();
        switch (TryDBConnect()) {
        case ConnectResult::Connected:
            return Outcome::Connected;
        case ConnectResult::NoFileSet:
        case ConnectResult::FileMissing:
            return Outcome::NoDatabase;
        case ConnectResult::OpenFailed:
            break;
        }
        if (prompt.gaveUp())
            return Outcome::GaveUp;
        tell(NotOpenedMessage(LastConnectError()));
        // Without a password file there is nothing the person could change by trying again.
        if (!QFileInfo::exists(fw::AppFile(kPasswordFileName)))
            return Outcome::GaveUp;
    }
}

void StartupDatabase::FollowStoredLocation(const Tell& tell) {
    using namespace DatabaseMethods;
    if (!DB)
        return;
    const QString location = StartupWiring::StoredLocation(*DB);
    if (location.isEmpty())
        return;
    IsRemote = true;
    const QString file = StartupWiring::FileOfLocation(location);
    // Even the file already open is connected afresh, asking for its password again.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    // The first database stays open until the stored one has opened in its place.
    std::unique_ptr<fw::Database> first = std::move(DB);
    const QString firstFile = dbFile;
    dbFile = file;
    if (TryDBConnect() == ConnectResult::Connected) {
        first->Close();
        return;
    }
    const QString error = LastConnectError();
    DB = std::move(first);
    dbFile = firstFile;
    Connected = true;
    tell(NotOpenedMessage(error));
}

bool StartupDatabase::HasMergeTable() {
    const auto& db = DatabaseMethods::DB;
    return db && db->SQLSelect(QStringLiteral("Select * FROM Merge")) != nullptr;
}

/*
 * Collects up to four area names and writes the starter tree for the project in
 * DatabaseMethods::projectID, which the page before has set. StoreUnsavedInput() composes and
 * inserts the tasks one by one through makeAV(), inside one transaction. On success m_written
 * marks the typed areas as stored.
 */
#include "projects/wWizard3.h"

#include "app/security/Security.h"
#include "app/store/AVMethods.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/StyledTextDocument.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "projects/ProjectPictures.h"
#include "projects/StarterTaskTree.h"
#include "ui/texts/DialogStrings.h"

#include <QLineEdit>
#include <QTextEdit>

namespace {
// In the order of the tasks: the first filled field becomes task 2.
const char* const kAreaFields[] = {"efFirstArea", "efSecondArea", "efThirdArea", "efFourthArea"};
}

wWizard3::wWizard3() : BackdropWindow(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Project Wizard: Areas"));
    InitProjectPictures();
    SetBackdrop(QStringLiteral("WizardScreen3"));
    setFixedSize(430, 250);
    AddControls({
        {"efFirstArea", "EditField", 114, 96, 299, 22, "", "System"},
        {"StaticText2", "StaticText", 16, 99, 96, 20, "First Area:", "System"},
        {"efSecondArea", "EditField", 114, 122, 299, 22, "", "System"},
        {"efThirdArea", "EditField", 114, 148, 299, 22, "", "System"},
        {"efFourthArea", "EditField", 114, 174, 299, 22, "", "System"},
        {"StaticText3", "StaticText", 16, 125, 96, 20, "Second Area:", "System"},
        {"StaticText4", "StaticText", 16, 151, 96, 20, "Third Area:", "System"},
        {"StaticText5", "StaticText", 16, 177, 96, 20, "Fourth Area:", "System"},
        {"BevelButton1", "BevelButton", 355, 213, 60, 22, "Finish", "System"},
        {"BevelButton2", "BevelButton", 13, 213, 60, 22, "Cancel", "System", 0, false, {}, {{"cancel", true}}},
        {"efStyled", "TextArea", 101, 213, 231, 22, "Type here.", "System", 0, false, {}, {{"styled", true}}},
        {"StaticText1", "StaticText", 115, 79, 249, 19, "For example, Payroll, Cash Handling, Purchasing", "System"},
    });
    for (const char* label : {"StaticText2", "StaticText3", "StaticText4", "StaticText5"})
        Control(QLatin1String(label))->setStyleSheet(QStringLiteral("color: #2223A1;"));
    Control(QStringLiteral("StaticText1"))->setStyleSheet(QStringLiteral("color: black;"));
    // Never shown: its document only supplies the styled text that makeAV() stores in each new
    // task.
    Control(QStringLiteral("efStyled"))->setVisible(false);
    fw::SetTextPixelSize(Control(QStringLiteral("StaticText1")), 10);
    BindHandlers();
}

wWizard3* wWizard3::Shared() {
    return fw::Window::Shared<wWizard3>();
}

// The key must be set before InsertRow(), which protects the name and texts with it. DB is used
// without a test, so callers must have checked it.
bool wWizard3::makeAV(const Ardvel& av) {
    Security::progKey = Security::ProgKeyFor(DatabaseMethods::projectID);
    const auto* styled = Control<QTextEdit>(QStringLiteral("efStyled"));
    const QString xml = AVMethods::SaveStyledText(StyledTextDocument::FromDocument(*styled->document()));
    return StarterTaskTree::InsertRow(*DatabaseMethods::DB, av, xml);
}

bool wWizard3::HasUnsavedInput() const {
    if (m_written)
        return false;
    for (const char* field : kAreaFields)
        if (!Control<QLineEdit>(QLatin1String(field))->text().isEmpty())
            return true;
    return false;
}

fw::UnsavedInputQuestion wWizard3::DropQuestion() const {
    return {QStringLiteral("The audit areas you typed have not been written as tasks."), QStringLiteral("Finish")};
}

bool wWizard3::StoreUnsavedInput() {
    // The first commit settles earlier pending work, so a later rollback takes back only the
    // starter rows. Without a database, written starts as false and the loop stops before makeAV()
    // is reached.
    fw::Database* db = DatabaseMethods::DB.get();
    std::array<QString, 4> areas;
    for (size_t i = 0; i < areas.size(); ++i)
        areas[i] = Control<QLineEdit>(QLatin1String(kAreaFields[i]))->text();
    // One transaction: the starter tree is written whole or not at all.
    bool written = db && db->Commit();
    // Even with all four areas empty there are four tasks to write: Planning and its three
    // subtasks.
    for (const StarterTask& task : StarterTaskTree::Tasks(areas)) {
        if (!written)
            break;
        written = makeAV(StarterTaskTree::Compose(task, DatabaseMethods::projectID, db));
    }
    written = written && db->Commit();
    if (!written) {
        // The error text is read before the rollback, which is itself a database call and could
        // replace it.
        const QString message = db ? db->ErrorMessage() : DialogStrings::DBConnectErrorStr();
        if (db)
            db->Rollback();
        fw::Ui().MsgBox(message);
        return false;
    }
    m_written = true;
    return true;
}

void wWizard3::BevelButton1_Action() {
    // Areas the database refused stay on the page, to be written again.
    if (StoreUnsavedInput() || !HasUnsavedInput())
        CloseWithoutAsking();
}

void wWizard3::BevelButton2_Action() {
    close();
}

#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

// Typed input that could not be stored where it belongs (a form whose own save refused it at the
// session's end, a work paper whose database no longer takes writes) is handed to a keeper, which
// writes it somewhere of its own so that the next start can offer it.
namespace InputRecovery {

struct RecoveredInput {
    QString form; // the caption of the form, or "Work Paper"
    QString task; // the task it was typed for; may be empty
    QDateTime time;
    QString text; // what was typed, field by field; never a password
};

// True when the input was kept.
using Keeper = std::function<bool(const RecoveredInput&)>;
void SetKeeper(Keeper keeper);
bool HasKeeper();
// Hands the input to the keeper; false without one or when it could not keep it.
bool Keep(const RecoveredInput& input);

// The texts typed into a form's fields in reading order, each under the caption beside or above it.
// Password fields and read-only fields are left out.
QString TypedTexts(const QWidget& form);

} // namespace InputRecovery

#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

// The work paper of one task: the in-memory form of one row of the table Ardvel. The name and the
// eight texts are plain here; only the row writers encipher them.
class Ardvel {
public:
    QString avReference;
    QString avName;
    QString workStep;
    QString workStep1;
    QString workStep2;
    QString workStep3;
    QString results;
    QString results1;
    QString results2;
    QString avDate;        // SQL date-time text of the task's creation
    QDateTime replicaDate; // the five dates and notes carry no data; a null QDateTime is "nil"
    QDateTime startDate;
    QStringList notes;
    QDateTime prepareDate;
    QDateTime reviewDate;
    QDateTime completeDate;
    QString results3;
    QString workStepStyle;
    QString workStep1Style;
    QString workStep2Style;
    QString workStep3Style;
    QString resultsStyle;
    QString results1Style;
    QString results2Style;
    QString results3Style;
    QString projectID;
    QString avTaskID;
    qint32 avDepth = 0;
    // Set while the eight texts and their styles are still only in this row (av_ID) of the
    // database: a project's tree is read without them. LoadArdvelTexts brings them in.
    std::optional<qint64> textsInRow;
    // What the row held, as stored, when this paper last read or wrote it: its head (name, reference,
    // project, depth) and its texts with their styles. The row writers keep them, so a save finds
    // a row that another program changed meanwhile. Empty: not known, and not compared.
    mutable QByteArray storedHead;
    mutable QByteArray storedTexts;
};

// Work papers are shared by the tree nodes, DatabaseMethods::av and the windows working on them.
using ArdvelPtr = std::shared_ptr<Ardvel>;

// One of the eight texts with its style field and their column names.
struct ArdvelTextField {
    const char* column;
    const char* styleColumn;
    QString Ardvel::*text;
    QString Ardvel::*style;
};

// The eight texts in the order the row writers and readers handle them.
inline constexpr std::array<ArdvelTextField, 8> kArdvelTexts{{
    {"workStep", "workStepStyle", &Ardvel::workStep, &Ardvel::workStepStyle},
    {"workStep1", "workStep1Style", &Ardvel::workStep1, &Ardvel::workStep1Style},
    {"workStep2", "workStep2Style", &Ardvel::workStep2, &Ardvel::workStep2Style},
    {"workStep3", "workStep3Style", &Ardvel::workStep3, &Ardvel::workStep3Style},
    {"results", "resultsStyle", &Ardvel::results, &Ardvel::resultsStyle},
    {"results1", "results1Style", &Ardvel::results1, &Ardvel::results1Style},
    {"results2", "results2Style", &Ardvel::results2, &Ardvel::results2Style},
    {"results3", "results3Style", &Ardvel::results3, &Ardvel::results3Style},
}};

// The task key, formed once when the task's row is first made: reference, "-", project ID, "-",
// SQL date-time of that moment. Notes, findings, attachments and assignments name the task by it.
QString NewTaskID(const QString& avReference, const QString& projectID, const QDateTime& at);

#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

// What an export file ("avx") carries: the first row of its Projects table and the task rows of
// that project, the names and texts in plain form.
struct ExportProject {
    QString projectID;
    QString projectName;
    QString projectColor;
};

struct ExportTask {
    QString avDepth;
    QString avReference;
    QString projectID;
    QString avName;
    QString avDate;
    QString avDate1;
    std::array<QString, 8> texts;   // in the order of kArdvelTexts
    std::array<QVariant, 8> styles; // as stored: NULL, text or blob
};

struct ExportFileContents {
    ExportProject project;
    QList<ExportTask> tasks;
    QStringList leftOut; // rows the project's task tree could not show, by reference and why
    QStringList tooLong; // rows with a name or text over AVMethods::kTextLimit, by reference and size
};

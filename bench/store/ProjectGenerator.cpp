#include "ProjectGenerator.h"

#include "app/store/AVMethods.h"
#include "app/store/ArdvelRows.h"
#include "app/store/DatabaseMethods.h"
#include "app/store/ScopedProgKey.h"
#include "framework/Clock.h"
#include "framework/Text.h"
#include "framework/database/Database.h"

namespace ProjectGenerator {
namespace {

const QString kWords = QStringLiteral(
    "Review the control environment, confirm the segregation of duties and sample the approvals of the period. "
    "Note every exception with its reference, owner and remedy. ");

QString filler(int seed, int length) {
    QString out;
    out.reserve(length);
    int i = seed % int(kWords.size());
    while (out.size() < length) {
        out += kWords.at(i);
        i = (i + 1) % int(kWords.size());
        if (out.size() % 160 == 0)
            out += QStringLiteral("\r\n");
    }
    return out.left(length);
}

} // namespace

QString StyledTextXml(int seed, int bytes) {
    // About a fifth of the length goes to the markup of the three runs.
    const int textLength = std::max(16, bytes - 280);
    StyleRun heading;
    heading.Text = filler(seed, textLength / 8);
    heading.Bold = true;
    heading.Size = 14;
    heading.Font = QStringLiteral("Helvetica");
    StyleRun body;
    body.Text = filler(seed + 7, textLength - 2 * (textLength / 8));
    body.Size = 12;
    body.Font = QStringLiteral("Times");
    StyleRun note = body;
    note.Text = filler(seed + 13, textLength / 8);
    note.Italic = true;
    note.TextColor = {200, 0, 0};
    StyledText t;
    t.AppendStyleRun(heading);
    t.AppendStyleRun(body);
    t.AppendStyleRun(note);
    return AVMethods::SaveStyledText(t);
}

std::vector<Ardvel> MakeProject(const QString& projectID, int tasks, int textBytes) {
    std::vector<Ardvel> out;
    out.reserve(size_t(tasks));
    const QDateTime now = fw::Now();
    auto add = [&](const QString& reference, int depth) {
        Ardvel av;
        av.avReference = reference;
        av.avDepth = depth;
        av.projectID = projectID;
        av.avName = QStringLiteral("Task ") + reference;
        av.avDate = fw::SQLDateTime(now);
        av.avTaskID = NewTaskID(reference, projectID, now);
        int k = 0;
        for (const ArdvelTextField& f : kArdvelTexts)
            av.*f.text = StyledTextXml(int(out.size()) * 8 + k++, textBytes);
        out.push_back(std::move(av));
        return int(out.size()) < tasks;
    };
    for (int top = 1;; ++top) {
        const QString r1 = QString::number(top);
        if (!add(r1, 1))
            return out;
        for (int child = 1; child <= 9; ++child) {
            const QString r2 = r1 + QLatin1Char('.') + QString::number(child);
            if (!add(r2, 2))
                return out;
            for (int grand = 1; grand <= 9; ++grand)
                if (!add(r2 + QLatin1Char('.') + QString::number(grand), 3))
                    return out;
        }
    }
}

bool WriteProject(const QString& projectID, int tasks, int textBytes) {
    fw::Database* db = DatabaseMethods::DB.get();
    if (!db || !db->IsConnected())
        return false;
    const ScopedProgKey key(projectID);
    fw::DatabaseRecord project;
    project.Column(QStringLiteral("projectID"), projectID);
    project.Column(QStringLiteral("projectName"), QStringLiteral("Generated ") + projectID);
    project.IntegerColumn(QStringLiteral("replicaStatus"), 1);
    project.IntegerColumn(QStringLiteral("replicaCount"), 0);
    bool ok = db->InsertRecord(QStringLiteral("Projects"), project);
    const QDateTime now = fw::Now();
    // The rows createAV writes, without a commit per task.
    for (const Ardvel& av : MakeProject(projectID, tasks, textBytes)) {
        if (!ok)
            break;
        ok = db->InsertRecord(QStringLiteral("Ardvel"), DatabaseMethods::ArdvelInsertRecord(av, now));
    }
    if (ok && db->Commit())
        return true;
    db->Rollback();
    return false;
}

} // namespace ProjectGenerator

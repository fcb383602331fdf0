#pragma once
#include "framework/DurableFile.h"

#include <QFileInfo>
#include <QStringList>

// The file steps taken while it lives: the syncs and renames of fw::RenameDurably and its kin.
class FileSteps {
public:
    FileSteps() {
        fw::SetFileStepObserver([this](const QString& step) {
            if (onStep)
                onStep(step);
            steps << step;
        });
    }
    ~FileSteps() { fw::SetFileStepObserver({}); }
    FileSteps(const FileSteps&) = delete;
    FileSteps& operator=(const FileSteps&) = delete;

    // The names files were renamed to, in order.
    QStringList renamedTo() const {
        QStringList out;
        for (const QString& step : steps)
            if (step.startsWith(QLatin1String("rename ")))
                out << step.section(QStringLiteral(" > "), 1);
        return out;
    }

    // Each rename whose file was not synced before it, or whose folder was not synced after it.
    QStringList notDurable() const {
        QStringList out;
        for (int i = 0; i < steps.size(); ++i) {
            if (!steps[i].startsWith(QLatin1String("rename ")))
                continue;
            const QString from = steps[i].mid(7).section(QStringLiteral(" > "), 0, 0);
            const QString to = steps[i].section(QStringLiteral(" > "), 1);
            if (!steps.mid(0, i).contains(QStringLiteral("sync ") + from))
                out << QStringLiteral("not synced before: ") + steps[i];
            if (!steps.mid(i + 1).contains(QStringLiteral("sync folder ") + QFileInfo(to).absolutePath()))
                out << QStringLiteral("folder not synced after: ") + steps[i];
        }
        return out;
    }

    QStringList steps;
    std::function<void(const QString&)> onStep; // called before each step is recorded
};

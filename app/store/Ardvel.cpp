/*
 * Builds a task's key text; equal inputs give the same key.
 */
#include "app/store/Ardvel.h"

#include "framework/Text.h"

QString NewTaskID(const QString& avReference, const QString& projectID, const QDateTime& at) {
    return avReference + QLatin1Char('-') + projectID + QLatin1Char('-') + fw::SQLDateTime(at);
}

/*
 * Announces a copied task on the clipboard under one data type, which HasTask tests for.
 */
#include "mainwindow/tasks/TaskClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void TaskClipboard::Put(const QString& caption) {
    auto* data = new QMimeData;
    data->setData(DataType(), caption.toUtf8());
    // Ownership of data passes to the clipboard.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TaskClipboard::HasTask() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(DataType());
}

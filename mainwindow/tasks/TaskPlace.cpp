/*
 * Holds where a new task goes and derives its reference from the number of siblings already there.
 */
#include "mainwindow/tasks/TaskPlace.h"

#include "mainwindow/TaskNumbering.h"

TaskPlace TaskPlace::TopLevel(int rootCount) {
    TaskPlace p;
    p.m_count = rootCount;
    return p;
}

TaskPlace TaskPlace::ChildOf(const QString& parentReference, int parentDepth, int childCount) {
    TaskPlace p;
    p.m_topLevel = false;
    p.m_count = childCount;
    p.m_parentReference = parentReference;
    p.m_parentDepth = parentDepth;
    return p;
}

// ChildOf("1.2", 2, 3) yields "1.2.4", since m_count excludes the new task.
QString TaskPlace::NewReference() const {
    return m_topLevel ? TaskNumbering::RootReference(m_count)
                      : TaskNumbering::ChildReference(m_parentReference, m_count);
}

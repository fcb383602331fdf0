#include "projects/ProjectPictures.h"

#include <QtGlobal>

// Outside any namespace, as the resource initialiser requires.
static void initResources() {
    Q_INIT_RESOURCE(projects_pictures);
}

void InitProjectPictures() {
    static const bool done = (initResources(), true);
    Q_UNUSED(done);
}

#include "records/RecordPictures.h"

#include "framework/Resources.h"

static void initRecordPictures() {
    Q_INIT_RESOURCE(records_pictures);
}

QPixmap RecordPictures::Picture(const QString& name) {
    static const bool loaded = (initRecordPictures(), true);
    (void)loaded;
    return fw::Picture(name);
}

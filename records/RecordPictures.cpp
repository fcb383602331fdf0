/*
 * Loads button pictures by name and puts them, with tooltips, on a window's buttons.
 */
#include "records/RecordPictures.h"

#include "framework/Resources.h"
#include "framework/Window.h"

#include <QPushButton>

static void initRecordPictures() {
    Q_INIT_RESOURCE(records_pictures);
}

QPixmap RecordPictures::Picture(const QString& name) {
    // A static local is initialised once, so the resources are registered on the first call,
    // before any picture is looked up.
    static const bool loaded = (initRecordPictures(), true);
    (void)loaded;
    return fw::Picture(name);
}

void RecordPictures::Dress(fw::Window& window, std::initializer_list<Button> buttons) {
    for (const Button& b : buttons) {
        auto* button = window.Control<QPushButton>(QLatin1String(b.name));
        button->setIcon(Picture(QLatin1String(b.picture)));
        button->setToolTip(QLatin1String(b.helpTag));
    }
}

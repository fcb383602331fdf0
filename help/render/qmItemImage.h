#pragma once
#include "help/render/qmItemRect.h"

#include <QImage>
#include <functional>

// A picture from the help folder, or an empty frame when there is none.
class qmItemImage : public qmItemRect {
public:
    // Tells the user that a file could not be read as a picture.
    using Notice = std::function<void(const QString& message)>;

    qmItemImage();
    qmItemImage(int width, int height);

    QImage mImage;

    void DrawContent(qmGraphics& g, const qmRect& rect, qmRenderer& r) override;
    // source is a "/"-separated path below folder. A path that would leave the folder names nothing.
    void SetImageSource(const QString& source, const QString& folder, bool useVirtualVolume,
                        const Notice& notice = Notice());

    static const QString kUnreadableMessage;
};

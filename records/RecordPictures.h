#pragma once
#include <QPixmap>
#include <QString>
#include <initializer_list>

namespace fw {
class Window;
}

// The pictures of the record windows' buttons, from this folder's resources.
class RecordPictures {
public:
    static QPixmap Picture(const QString& name);

    struct Button {
        const char* name;
        const char* picture;
        const char* helpTag;
    };
    // Gives each named push button of the window its picture and its tooltip.
    static void Dress(fw::Window& window, std::initializer_list<Button> buttons);
};

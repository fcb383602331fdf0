#pragma once
#include <QPushButton>

namespace fw {

// A bevel button. One tall enough for a picture and a line of caption draws the picture centred
// above the caption, as the stored layouts expect of their tall picture buttons; a lower one draws
// them side by side as a push button does.
class BevelButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

    bool CaptionBelowPicture() const;
    // The side of the square the picture is drawn in when it is above the caption.
    int PictureSide() const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace fw

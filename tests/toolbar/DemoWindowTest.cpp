/*
 * Builds a window with a toolbar above an editor and takes it through the five display modes, then
 * a narrower width, then a hidden bar. The items come from a handler on the toolbar's Open signal,
 * not from the constructor. After each mode change the window's height must absorb the difference,
 * so that the editor moves but keeps its size. Each state is also grabbed as an image, and the
 * grabs are stacked into one picture when an environment variable names a file.
 */
#include "ToolbarTestSupport.h"
#include "toolbar/DWToolBarButton.h"
#include "toolbar/DWToolBarButtonWithMenu.h"
#include "toolbar/DWToolBarDynamicSpace.h"
#include "toolbar/DWToolBarFixedSpace.h"
#include "toolbar/DWToolBarSeparator.h"
#include "toolbar/DWWindowResize.h"

#include "framework/Window.h"

#include <QPainterPath>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

QImage DemoIcon(QColor c, int shape) {
    QImage img(32, 32, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is painted on it.
    img.fill(Qt::transparent);
    QPainter g(&img);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(c.darker(160), 1.5));
    g.setBrush(c);
    if (shape == 0)
        g.drawEllipse(QRectF(3, 3, 26, 26));
    else if (shape == 1)
        g.drawRoundedRect(QRectF(4, 4, 24, 24), 5, 5);
    else {
        QPainterPath p;
        p.moveTo(16, 3);
        p.lineTo(29, 28);
        p.lineTo(3, 28);
        p.closeSubpath();
        g.drawPath(p);
    }
    return img;
}

// A window laid out like the main window: the toolbar across the top and an editor below it.
class DemoWindow : public fw::Window {
public:
    DemoWindow() {
        // The test keeps this window on the stack, so Qt must not delete it on close.
        setAttribute(Qt::WA_DeleteOnClose, false);
        setWindowTitle("Toolbar demo");
        resize(760, 260);
        ToolBar = new DWToolbar(this);
        ToolBar->UseWindowToolbarButton = true;
        AdoptControl(ToolBar, {"ToolBar", "", 0, 0, 760, 64, {}, {}, 0, false, {true, true, true, false}});
        Editor =
            AddControl({"Editor", "TextArea", 10, 74, 740, 176, "Work step", {}, 0, false, {true, true, true, true}});
        QObject::connect(ToolBar, &DWToolbar::Open, [this] { AddItems(); });
    }

    // Adds eleven items: six buttons, a separator after the second, a fixed space after the
    // fourth, a dynamic space, the menu button and a disabled button.
    void AddItems() {
        const char* names[] = {"New Task", "Delete", "Notes", "Findings", "Attach", "Report"};
        const QColor colours[] = {QColor(70, 140, 220), QColor(210, 70, 60),   QColor(240, 190, 50),
                                  QColor(90, 170, 90),  QColor(150, 100, 200), QColor(60, 160, 170)};
        for (int i = 0; i < 6; ++i) {
            auto b = std::make_shared<DWToolBarButton>(names[i], DemoIcon(colours[i], i % 3));
            b->SetName(QString(names[i]).remove(' '));
            ToolBar->AddItem(b);
            if (i == 1)
                ToolBar->AddItem(std::make_shared<DWToolBarSeparator>());
            if (i == 3)
                ToolBar->AddItem(std::make_shared<DWToolBarFixedSpace>(8));
        }
        auto size = std::make_shared<DWToolBarButtonWithMenu>("Size", DemoIcon(QColor(120, 120, 120), 1));
        for (const char* row : {"9", "10", "12", "14"})
            size->AddRow(row);
        // Takes up the free room, which pushes "Size" and "Archive" to the right end.
        ToolBar->AddItem(std::make_shared<DWToolBarDynamicSpace>());
        ToolBar->AddItem(size);
        auto off = std::make_shared<DWToolBarButton>("Archive", DemoIcon(QColor(200, 120, 40), 2));
        off->SetEnabled(false);
        ToolBar->AddItem(off);
    }

    DWToolbar* ToolBar;
    QWidget* Editor;
};

TEST(ToolbarDemo, AllFiveModes) {
    // With no animation time the new heights can be checked straight after SetMode.
    DWWindowResize::SetDuration(0);
    DemoWindow w;
    w.show();
    const int editorHeight = w.Editor->height();
    const int heights[] = {56, 37, 31, 31, 21};
    QList<QImage> shots;
    for (int mode = 0; mode < 5; ++mode) {
        w.ToolBar->SetMode(mode);
        EXPECT_EQ(w.ToolBar->height(), heights[mode]) << mode;
        // The editor starts 10 below the bar, as in the constructor (74 - 64).
        EXPECT_EQ(w.Editor->y(), heights[mode] + 10) << mode;
        EXPECT_EQ(w.Editor->height(), editorHeight) << mode;
        // Only the bar's share of the height changes: 260 - 64 + 56 = 252 in mode 0, and 217 in
        // mode 4.
        EXPECT_EQ(w.height(), 260 - 64 + heights[mode]) << mode;
        EXPECT_EQ(w.ToolBar->LastVisibleItem(), w.ToolBar->Count() - 1) << mode;
        shots << w.grab().toImage();
    }
    // Narrowed: the last items go behind the chevron.
    w.ToolBar->SetMode(0);
    w.resize(420, w.height());
    EXPECT_EQ(w.ToolBar->width(), 420);
    EXPECT_LT(w.ToolBar->LastVisibleItem(), w.ToolBar->Count() - 1);
    shots << w.grab().toImage();
    w.ToolBar->Hide();
    // A hidden bar takes no height, which leaves just the gap of 10.
    EXPECT_EQ(w.Editor->y(), 10);
    shots << w.grab().toImage();

    // For a look at the result: ARDVELS_TOOLBAR_SCREENSHOT=/tmp/toolbar-demo.png
    const QString path = qEnvironmentVariable("ARDVELS_TOOLBAR_SCREENSHOT");
    if (!path.isEmpty()) {
        int total = 0, width = 0;
        for (const QImage& s : shots) {
            total += s.height() + 8;
            width = std::max(width, s.width());
        }
        QImage sheet(width, total, QImage::Format_RGB32);
        sheet.fill(QColor(90, 90, 90));
        QPainter g(&sheet);
        int y = 0;
        for (const QImage& s : shots) {
            g.drawImage(0, y, s);
            y += s.height() + 8;
        }
        // Painting has to be finished before the image is saved.
        g.end();
        EXPECT_TRUE(sheet.save(path));
    }
}

} // namespace

/*
 * Builds the tools palette at fixed positions in its constructor and connects each button to the
 * slot that bears its name. addButton() and addLabel() describe a control's place in a
 * fw::ControlSpec and pass it to the window base class. Six of the slots go through runGuarded(),
 * which asks PaletteTools whether the current role and user may use the tool; the others close the
 * palette or open an address.
 */
#include "ui/palette/ToolBarWindow.h"

#include "app/security/Security.h"
#include "framework/Resources.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "ui/palette/PaletteTools.h"
#include "ui/texts/Strings.h"

#include <QMetaMethod>
#include <QToolButton>

// Outside any namespace, as the resource initialiser requires.
static void initPalettePictures() {
    // Registers the pictures with Qt's resource system, which does not happen by itself when they
    // are linked from a static library. Each new palette calls this again, which does no harm.
    Q_INIT_RESOURCE(palette_pictures);
}

namespace {

// The column covers x = 1 to 53, which leaves one pixel free on either side of the 55-pixel
// window.
constexpr int kLeft = 1;
constexpr int kWidth = 53;

// Role and user are read at the moment of the click, so a login takes effect on a palette that is
// already open. The result of Open() is dropped, so a permitted click on a tool without an opener
// passes silently.
void runGuarded(PaletteTools::Tool tool) {
    // A refused click says why; one that did nothing looked like a fault.
    if (PaletteTools::MayUse(tool, Security::currentRole, Security::currentUser))
        PaletteTools::Open(tool);
    else
        fw::Ui().MsgBox(PaletteTools::RefusalMessage(tool));
}

} // namespace

ToolBarWindow::ToolBarWindow() : fw::Window(nullptr, Qt::Tool) {
    // Has to come before the first addButton(), which loads a picture.
    initPalettePictures();
    setWindowTitle(Strings::ToolsTitleStr());
    setFixedSize(55, 520);

    // The values are name, top, height, picture, caption, help tag and text size. The place on
    // screen follows from top, not from the order of the calls: this button is made first but sits
    // lowest, ending at 498 + 20 = 518 in a window 520 high.
    addButton({"BevelButton1", 498, 20, "Logout16", Strings::CloseStr(), "", 11});
    addButton({"BevelButton2", 312, 53, "Security1", Strings::ToolsPasswordStr(), "Change Password", 10});
    addButton({"BevelButton3", 257, 53, "CalendarEdit", Strings::ToolsScheduleStr(), "Schedule Projects & Tasks", 11});
    addButton({"BevelButton4", 202, 53, "TaskNew", Strings::ToolsAssignStr(), "Assign Users", 11});
    addButton({"BevelButton5", 147, 53, "User2Configuration", Strings::ToolsManageStr(), "Manage Users", 11});
    addLabel("StaticText1", 131, 14, Strings::ToolsUsersStr());
    addButton(
        {"BevelButton6", 18, 53, "FolderNetworkRefresh", Strings::ToolsReplicasStr(), "Create & Merge Replicas", 11});
    addLabel("StaticText2", 3, 17, Strings::ToolsFilesStr());
    addButton({"BevelButton7", 73, 53, "SaveAdd", Strings::ToolsArchiverStr(), "Archive Ardvels & Import", 10});
    addLabel("StaticText3", 368, 17, Strings::ToolsOtherStr());
    addButton({"BevelButton8", 384, 53, "EmailNew", Strings::ToolsEmailStr(), "Send Email", 11});
    addButton({"BevelButton9", 439, 53, "OpenWeb", Strings::ToolsWWWStr(), "View WWW", 11});
}

void ToolBarWindow::Open() {
    Control(QStringLiteral("BevelButton6"))->setFocus(Qt::OtherFocusReason);
}

// Acts once for each palette. While no widget has the focus the flag stays unset, so a later
// activation tries again.
void ToolBarWindow::Activate() {
    // The style draws the focus only once the keyboard moved it; without, a person could not see it.
    if (QWidget* focused = focusWidget(); focused && !m_focusShown) {
        m_focusShown = true;
        setAttribute(Qt::WA_KeyboardFocusChange);
        // Setting the attribute repaints nothing by itself, so the focused button is asked to draw
        // itself again.
        focused->update();
    }
}

ToolBarWindow* ToolBarWindow::Shared() {
    return fw::Window::Shared<ToolBarWindow>();
}

// Creates the button, which the window owns as its parent, styles it by its height, places it and
// connects its click. A height of 20 gives a 14-pixel icon beside the caption, a height of 53 a
// 28-pixel icon above it.
QToolButton* ToolBarWindow::addButton(const ButtonSpec& desc) {
    auto* button = new QToolButton(this);
    const QPixmap picture = fw::Picture(QLatin1String(desc.picture));
    button->setIcon(QIcon(picture));
    button->setText(desc.caption);
    // The close button is too low for a picture above its caption.
    const bool small = desc.height < 53;
    button->setToolButtonStyle(small ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    button->setIconSize(small ? QSize(14, 14) : QSize(28, 28));
    button->setToolTip(QLatin1String(desc.helpTag));
    fw::ControlSpec placement;
    placement.name = QLatin1String(desc.name);
    placement.kind = QStringLiteral("BevelButton");
    placement.left = kLeft;
    placement.top = desc.top;
    placement.width = kWidth;
    placement.height = desc.height;
    placement.fontName = QStringLiteral("System");
    AdoptControl(button, placement);
    fw::SetTextPixelSize(button, desc.textSize);
    // Tool buttons are not among the kinds BindHandlers knows, so the slot is found here.
    const QByteArray slot = placement.name.toLatin1() + "_Action()";
    // The slot is found by its text signature: "BevelButton3" leads to "BevelButton3_Action()".
    // Button name and slot name must therefore change together; if they differ, the index is -1
    // and the button stays unconnected without any message.
    const int index = metaObject()->indexOfSlot(slot.constData());
    if (index >= 0)
        connect(button, &QToolButton::clicked, this, [this, index] { metaObject()->method(index).invoke(this); });
    return button;
}

// Here the base class makes the control from the description, caption included, whereas
// addButton() makes its own and has it adopted.
void ToolBarWindow::addLabel(const char* name, int top, int height, const QString& caption) {
    fw::ControlSpec desc;
    desc.name = QLatin1String(name);
    desc.kind = QStringLiteral("StaticText");
    desc.left = kLeft;
    desc.top = top;
    desc.width = kWidth;
    desc.height = height;
    desc.caption = caption;
    desc.fontName = QStringLiteral("System");
    fw::SetTextPixelSize(AddControl(desc), 12);
}

void ToolBarWindow::BevelButton1_Action() {
    close();
}
void ToolBarWindow::BevelButton2_Action() {
    runGuarded(PaletteTools::Tool::Password);
}
void ToolBarWindow::BevelButton3_Action() {
    runGuarded(PaletteTools::Tool::Schedule);
}
void ToolBarWindow::BevelButton4_Action() {
    runGuarded(PaletteTools::Tool::Assign);
}
void ToolBarWindow::BevelButton5_Action() {
    runGuarded(PaletteTools::Tool::Manage);
}
void ToolBarWindow::BevelButton6_Action() {
    runGuarded(PaletteTools::Tool::Replicas);
}
void ToolBarWindow::BevelButton7_Action() {
    runGuarded(PaletteTools::Tool::Archive);
}
void ToolBarWindow::BevelButton8_Action() {
    // The address names no recipient, so it stands for a new message to nobody yet.
    fw::Ui().OpenUrl(QStringLiteral("mailto:"));
}
void ToolBarWindow::BevelButton9_Action() {
    // The address is read on each click, so a changed setting works at once on an open palette.
    fw::Ui().OpenUrl(PaletteTools::SearchSiteUrl());
}

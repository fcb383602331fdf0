/*
 * Puts three buttons into a window in one call, then gives them their pictures and help tags, with
 * the control names tying the two steps together.
 */
#include "records/ListingButtons.h"

#include "framework/Window.h"
#include "records/RecordPictures.h"
#include "ui/texts/Strings.h"

void ListingButtons::Add(fw::Window& window, const Button& add, const Button& remove, const Button& close) {
    const QString system = QStringLiteral("System");
    // The flags run left, top, right, bottom. Neither set holds opposite edges, so a resize moves
    // the buttons without stretching them.
    const fw::Anchors bottomLeft{true, false, false, true};
    const fw::Anchors bottomRight{false, false, true, true};
    window.AddControls({
        {add.name, "BevelButton", add.left, add.top, 28, 28, "", system, 0, false, bottomLeft},
        {remove.name, "BevelButton", remove.left, remove.top, 28, 28, "", system, 0, false, bottomLeft},
        {close.name, "BevelButton", close.left, close.top, 67, 28, Strings::CloseStr(), system, 0, false, bottomRight},
    });
    // Dress refers to the buttons by name, so they have to be in the window first.
    RecordPictures::Dress(window, {{add.name, "SymbolAdd24", add.helpTag},
                                   {remove.name, "SymbolDelete24", remove.helpTag},
                                   {close.name, "Logout", close.helpTag}});
}

#pragma once

namespace fw {
class Window;
}

// The add, delete and close buttons under a record list. The two picture buttons keep to the
// bottom left of the window and Close to the bottom right when it resizes.
namespace ListingButtons {

struct Button {
    const char* name;
    int left;
    int top;
    const char* helpTag;
};
void Add(fw::Window& window, const Button& add, const Button& remove, const Button& close);

} // namespace ListingButtons

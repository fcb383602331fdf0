#pragma once

// A rectangle in drawing-surface pixels, y growing downwards; right and bottom edges are outside.
class qmRect {
public:
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    int Right() const;
    int Bottom() const;
    bool Contains(int x, int y) const;
};

/*
 * Works out edges and hit tests; a rectangle of zero width contains no point.
 */
#include "help/render/qmRect.h"

int qmRect::Right() const {
    return left + width;
}

int qmRect::Bottom() const {
    return top + height;
}

bool qmRect::Contains(int x, int y) const {
    return left <= x && x < left + width && top <= y && y < top + height;
}

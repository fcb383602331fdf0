#pragma once
#include <QByteArray>

// Deterministic bytes of every value, high bit included, different for each seed.
inline QByteArray TestBytes(int size, unsigned seed) {
    QByteArray bytes(size, Qt::Uninitialized);
    unsigned state = seed * 2654435761u + 12345u;
    for (int i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = char(state >> 23);
    }
    return bytes;
}

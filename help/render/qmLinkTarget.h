#pragma once
#include <QString>

// The target of one "a" tag; every text run and picture of that link shares the one object.
class qmLinkTarget {
public:
    QString URL;
};

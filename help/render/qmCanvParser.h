#pragma once
#include "help/render/qmParser.h"

class qmCanvas;

// The parser of one page shown on a canvas; it only keeps the canvas referenced while it lives.
class qmCanvParser : public qmParser {
public:
    explicit qmCanvParser(qmCanvas* owner);

    qmCanvas* mOwner = nullptr;
};

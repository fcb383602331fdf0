#pragma once
#include "help/render/qmGraphics.h"

#include <memory>

// The scratch context on which text runs measure while a line is gathered. Tests and the help
// viewer may install their own; otherwise a 32 x 32 picture's context is made on first use.
class qmScratchGraphics {
public:
    static qmGraphics& Context();
    // Returns the context that was installed before (may be null).
    static std::unique_ptr<qmGraphics> Install(std::unique_ptr<qmGraphics> context);
    // Changes with every Install, so that what was measured on an earlier context is not reused.
    static unsigned Generation();
};

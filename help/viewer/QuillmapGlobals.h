#pragma once
#include <memory>

class QuillmapEngine;

// The help request's engine and the viewer's geometry while the program runs.
class QuillmapGlobals {
public:
    static std::shared_ptr<QuillmapEngine> Quillmap;
    static int QMHelpWidth;
    static int QMHelpHeight;
    static int QMHelpTop;
    static int QMHelpLeft;
    // The viewer calls it when it closes.
    static void QMClosed();
};

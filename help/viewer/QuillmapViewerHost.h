#pragma once
#include <QString>

class QuillmapEngine;

// What the engine needs of the window side: finding or making the viewer, and telling the user
// about a failure. The viewer library installs one; without it the engine shows nothing.
class QuillmapViewerHost {
public:
    virtual ~QuillmapViewerHost() = default;
    virtual void RunPage(QuillmapEngine& engine, const QString& page) = 0;
    virtual void RunSearch(QuillmapEngine& engine, const QString& text) = 0;
    // A beep, then the message in a modal box.
    virtual void ReportError(const QString& message) = 0;
};

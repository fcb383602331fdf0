#pragma once
#include "help/viewer/QuillmapViewerHost.h"

class QuillmapViewer;

// Finds the open help viewer or makes one, and shows errors through the UI seam.
class HelpViewerHost : public QuillmapViewerHost {
public:
    void RunPage(QuillmapEngine& engine, const QString& page) override;
    void RunSearch(QuillmapEngine& engine, const QString& text) override;
    void ReportError(const QString& message) override;

    // The rearmost open viewer, else null.
    static QuillmapViewer* OpenViewer();

private:
    // A new viewer set up from the engine; null when its start failed (it is closed then).
    static QuillmapViewer* NewViewer(QuillmapEngine& engine);
    static void Refresh(QuillmapViewer& viewer, QuillmapEngine& engine);

    // A page and a search reach the viewer the same way; only the loading call differs.
    using Load = void (QuillmapViewer::*)(const QString&);
    static void Run(QuillmapEngine& engine, const QString& what, Load inOpen, Load inNew);
};

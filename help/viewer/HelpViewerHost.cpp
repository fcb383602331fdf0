/*
 * Brings a page or a search to the user in one viewer window: an open one is reused, otherwise a
 * new one is set up from the engine. Both requests go through Run, which differs only in the
 * loading call it is given.
 */
#include "help/viewer/HelpViewerHost.h"

#include "framework/UiServices.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapViewer.h"

#include <QApplication>

QuillmapViewer* HelpViewerHost::OpenViewer() {
    QuillmapViewer* found = nullptr;
    // The search goes on after a match, so the last one in Qt's list wins. A viewer that is
    // closing is passed over, and Run then makes a new one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<QuillmapViewer*>(w); v && !v->IsClosing())
            found = v;
    return found;
}

// An open viewer takes over only these four settings; its icons, fonts, sizes and home page stay
// as they were.
void HelpViewerHost::Refresh(QuillmapViewer& viewer, QuillmapEngine& engine) {
    viewer.UseVirtualVolume = engine.UseVirtualVolume;
    viewer.HelpFolder = engine.HelpFolder;
    viewer.setWindowTitle(engine.HelpTitle);
    viewer.AutoSet = engine.AutoSet;
}

QuillmapViewer* HelpViewerHost::NewViewer(QuillmapEngine& engine) {
    auto* v = new QuillmapViewer();
    v->UseVirtualVolume = engine.UseVirtualVolume;
    v->IconCategory = engine.IconCategory;
    v->IconCategoryOpen = engine.IconCategoryOpen;
    v->IconPage = engine.IconPage;
    v->FontName = engine.FontName;
    v->AltFont = engine.AltFont;
    v->SizeNormal = engine.SizeNormal;
    v->SizeH1 = engine.SizeH1;
    v->SizeH2 = engine.SizeH2;
    v->SizeH3 = engine.SizeH3;
    v->SizeSmall = engine.SizeSmall;
    // An empty value leaves the viewer's own print settings in place.
    if (!engine.PrintSettings.isEmpty())
        v->PrintSettings = engine.PrintSettings;
    v->HelpFolder = engine.HelpFolder;
    v->setWindowTitle(engine.HelpTitle);
    // Without a folder the home page is empty too, not "/introduction.html".
    v->HomePage = engine.HelpFolder.isEmpty() ? QString() : engine.HelpFolder + u'/' + engine.HomePage;
    v->AutoSet = engine.AutoSet;
    v->CustomizeHelp();
    if (v->StartError) {
        v->close();
        return nullptr;
    }
    return v;
}

void HelpViewerHost::Run(QuillmapEngine& engine, const QString& what, Load inOpen, Load inNew) {
    if (QuillmapViewer* v = OpenViewer()) {
        // Done before the load, so the viewer already has this engine's folder when the page or
        // search arrives.
        Refresh(*v, engine);
        (v->*inOpen)(what);
        v->show();
        v->raise();
        return;
    }
    // After a failed start there is nothing to load or show, and the request ends here.
    if (QuillmapViewer* v = NewViewer(engine)) {
        (v->*inNew)(what);
        v->show();
    }
}

void HelpViewerHost::RunPage(QuillmapEngine& engine, const QString& page) {
    Run(engine, page, &QuillmapViewer::LoadNewPage, &QuillmapViewer::LoadFirstPage);
}

void HelpViewerHost::RunSearch(QuillmapEngine& engine, const QString& text) {
    Run(engine, text, &QuillmapViewer::LoadNewSearch, &QuillmapViewer::LoadFirstSearch);
}

void HelpViewerHost::ReportError(const QString& message) {
    fw::Ui().Beep();
    fw::Ui().MsgBox(message);
}

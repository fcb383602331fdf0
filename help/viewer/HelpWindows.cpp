/*
 * Connects the help engine to its viewer host, the Help menu item and the main window. It must run
 * before the first engine is made, because an engine asks for its script object in its
 * constructor.
 */
#include "help/viewer/HelpWindows.h"

#include "help/viewer/HelpScriptContext.h"
#include "help/viewer/HelpViewerHost.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"
#include "mainwindow/FeatureWindows.h"
#include "ui/menus/MenuBar.h"

#include <QDir>
#include <memory>

void RegisterHelpWindows() {
    // Static, because the engine class keeps only a plain pointer to it.
    static HelpViewerHost host;
    QuillmapEngine::SetViewerHost(&host);
    QuillmapEngine::SetScriptObjectSource([]() -> std::shared_ptr<QObject> {
        const MenuItem* item = HelpOnlineHelp();
        return item ? std::make_shared<HelpScriptContext>(*item) : nullptr;
    });
    FeatureWindows::Register(QStringLiteral("Help"), [] {
        auto engine = std::make_shared<QuillmapEngine>();
        QuillmapGlobals::Quillmap = engine;
        engine->Run(QFileInfo(QDir(engine->HelpFolder).filePath(QStringLiteral("001-Introduction.html"))));
    });
}

#pragma once
#include <QByteArray>
#include <QCursor>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <functional>
#include <memory>

class qmGraphics;
class QuillmapViewerHost;
class QObject;

// The settings a help viewer opens with, and the services pages need while they are shown:
// character-set conversion, the measuring context, cursors and script links.
class QuillmapEngine {
public:
    QuillmapEngine();
    ~QuillmapEngine();

    bool AutoSet = false;
    QPixmap IconCategory;
    QPixmap IconCategoryOpen;
    QPixmap IconPage;
    QString FontName;
    QString AltFont;
    int SizeNormal = 12;
    int SizeH1 = 24;
    int SizeH2 = 20;
    int SizeH3 = 16;
    int SizeSmall = 9;
    QString PrintSettings;
    // The context of scripts in help links: its properties and invokable operations become names
    // of the script. Null: scripts see only the language's built-ins.
    std::shared_ptr<QObject> ScriptObject;
    QImage TempQMPic;
    QString HomePage;
    QString HelpTitle;
    QString HelpFolder; // empty: none
    bool UseVirtualVolume = false;

    // A page of the help folder (it need not exist) or a search text.
    void Run(const QFileInfo& page);
    void Run(const QString& searchText);
    void RunScript(const QString& source);
    bool PrepareVV();
    QString PageEncoding(const QByteArray& text, const QString& charset) const;
    qmGraphics& TempGraphics();
    QCursor ShowCursorNormal() const;
    QCursor ShowCursorLink() const;

    // Takes no ownership; null removes it.
    static void SetViewerHost(QuillmapViewerHost* host);
    static QuillmapViewerHost* ViewerHost();
    // Makes the script context of each new engine (the Help menu item); unset: none.
    static void SetScriptObjectSource(std::function<std::shared_ptr<QObject>()> source);

private:
    std::unique_ptr<qmGraphics> m_tempGraphics;
    std::unique_ptr<class QPainter> m_tempPainter;
};

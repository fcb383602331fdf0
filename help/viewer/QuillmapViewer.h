/*
 * Keeps the help window's state and the operations that bring a topic into view. The caller fills
 * in the public settings, and CustomizeHelp turns them into geometry, fonts and loaded lists, so
 * it has to run before a first page or search. A page load then puts the page into History,
 * rebuilds the contents tree and opens it down to that page, and has LoadHelpFile pick the canvas
 * or a media window by the kind of file. A search fills its list first and goes on with the top
 * entry. Printing lays out again the markup kept from the last page load.
 */
#pragma once
#include "framework/Window.h"
#include "help/viewer/HelpContents.h"
#include "help/viewer/HelpHistory.h"
#include "help/viewer/HelpIndex.h"

#include <QImage>
#include <QPixmap>
#include <memory>

class qmCanvas;
class QuillmapMedia;
class qmLinkTarget;
class HelpPictureButton;
class QListWidget;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QLabel;
class QStackedWidget;
class QTreeWidgetItem;
namespace fw {
class TreeView;
class TreeViewNode;
} // namespace fw

// The help window: contents, index and search on the left, the page with its history buttons on
// the right. The engine copies its settings in, calls CustomizeHelp, then LoadFirstPage.
class QuillmapViewer : public fw::Window {
    Q_OBJECT
public:
    explicit QuillmapViewer(QWidget* parent = nullptr);
    ~QuillmapViewer() override;

    // Fields the engine and the handlers share.
    int crntMouseX = 0;
    int crntRectX = 0;
    QPixmap IconCategory;
    QPixmap IconPage;
    QPixmap IconCategoryOpen;
    QString HelpFolder;
    // Empty until a page setup has been accepted once; later prints start from the setup kept here
    // instead of asking for it again.
    QString PrintSettings;
    QString FontName;
    QString HomePage; // empty: none
    // Tried only when FontCheck refuses FontName. If both are refused, the lists and fields keep
    // the fonts they have.
    QString AltFont;
    // LoadTOC and ListIndex only raise this. CustomizeHelp lowers it at its start, so afterwards
    // it tells whether that run failed.
    bool StartError = false;
    // While this is false, pictures, video and audio are refused with a message; text and markup
    // pages do not depend on it.
    bool QTStatus = false;
    HelpHistory History;
    // The load operations set this to TEXT, HTML, IMAGE, VIDEO or AUDIO.
    QString currentkind;
    // Replaced only once a new picture has been decoded, so a file that cannot be read leaves the
    // earlier picture here.
    QImage helppic;
    // CustomizeHelp copies these to the canvas, so they must be set before it runs.
    int SizeNormal = 12, SizeH1 = 24, SizeH2 = 20, SizeH3 = 16, SizeSmall = 9;
    // True passes over the position and size kept in QuillmapGlobals and centres a 700 by 400
    // window on the primary screen.
    bool AutoSet = false;
    HelpContents tocxml;
    HelpIndex indexml;
    bool UseVirtualVolume = false;
    // Together with FirstRow this bounds the tree rows that SelectListDig scans, both ends
    // included. Whatever its name says, it serves there as the last row.
    int RowsAdded = 0;
    int FirstRow = 0;
    bool OpenSizeFlag = false;
    // In page units, not printer pixels; PrintHelpPage divides this height into sheets.
    int pagemaxheight = 0;

    bool FontCheck(const QString& name) const;
    bool IsCursorGrabbing(int x, int y) const;

    // The content operations.
    void CustomizeHelp();
    void LoadTOC();
    void ListIndex();
    void LoadFirstPage(const QString& page);
    void LoadNewPage(const QString& page);
    void LoadFirstSearch(const QString& text);
    void LoadNewSearch(const QString& text);
    // Touches neither History nor the contents list. Callers insert the page into History first,
    // because picture references are converted with the current entry there.
    void LoadHelpFile(const QString& file);
    void DisplayImage(const QString& file, const QString& extension);
    void DisplayVideo(const QString& file, const QString& extension);
    void DisplayAudio(const QString& file, const QString& extension);
    void ListTOC(const QString& page);
    // Gives the number of child rows put under the row; 0 also stands for a row without a node or
    // a path the contents do not know.
    int ListTOCFolder(const QString& path, int row);
    void SelectListTopic(const QString& page);
    void SelectListDig(const QString& name);
    void SearchTOC(const QString& text);
    QString ConvertIMG(const QString& html, bool* failed) const;
    // Builds a path only; no file is created under it.
    QString GetTempQMFile(const QString& extension) const;
    void PrintHelpPage();

    // The controls by their names.
    QStackedWidget* HelpTabs() const { return m_helpTabs; }
    fw::TreeView* HelpList() const { return m_helpList; }
    QListWidget* SearchList() const { return m_searchList; }
    QListWidget* IndexList() const { return m_indexList; }
    QLineEdit* SearchField() const { return m_searchField; }
    QLineEdit* IndexField() const { return m_indexField; }
    QPushButton* BtnContents() const { return m_btnContents; }
    QPushButton* BtnIndex() const { return m_btnIndex; }
    QPushButton* BtnSearch() const { return m_btnSearch; }
    qmCanvas* HelpView() const { return m_helpView; }
    QScrollBar* ScrollView() const { return m_scrollView; }
    QLabel* StatusLabel() const { return m_statusLabel; }
    QWidget* StatusWheel() const { return m_statusWheel; }
    HelpPictureButton* BtnBack() const { return m_btnBack; }
    HelpPictureButton* BtnNext() const { return m_btnNext; }
    HelpPictureButton* BtnHome() const { return m_btnHome; }
    HelpPictureButton* BtnPrint() const { return m_btnPrint; }
    QWidget* VertGrabber() const { return m_vertGrabber; }
    // Whether a hover frame is drawn around the button.
    bool HasFrame(const QWidget* button) const;

    // The divider drag, as the window's pointer events report it.
    bool MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);

public slots:
    void HelpList_CellClick(int row, int column);
    void HelpList_CollapseRow(int row);
    void HelpList_DoubleClick();
    void HelpList_ExpandRow(int row);
    void SearchList_Change();
    void SearchBtn_Action();
    void BtnContents_Action();
    void BtnSearch_Action();
    void HelpView_MouseMove(int x, int y);
    void HelpView_LinkClicked(std::shared_ptr<qmLinkTarget> target);
    void HelpView_HeightComputed(int height);
    void ScrollView_ValueChanged();
    void BtnIndex_Action();
    void IndexField_TextChange();
    void IndexList_Change();
    void BtnBack_MouseExit();
    void BtnBack_MouseEnter();
    void BtnBack_MouseUp();
    void BtnBack_MouseDown();
    void BtnNext_MouseExit();
    void BtnNext_MouseEnter();
    void BtnNext_MouseUp();
    void BtnNext_MouseDown();
    void BtnHome_MouseExit();
    void BtnHome_MouseEnter();
    void BtnHome_MouseDown();
    void BtnPrint_MouseExit();
    void BtnPrint_MouseEnter();
    void BtnPrint_MouseUp();
    void BtnPrint_MouseDown();

protected:
    void Open() override;
    void Close() override;
    void Deactivate() override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void buildControls();
    void bindCustomControls();
    void storeGeometry();
    void applyGeometry();
    // The content operations use 0 for the contents and 2 for the search.
    void showTab(int page);
    void followListLink(const QString& link, bool listContents);
    void visit(const QString& page);
    void runScript(const QString& link) const;
    bool followNonFileLink(const QString& link) const;
    void setBackLook();
    void setNextLook();
    void drawFrame(QWidget* button);
    void eraseFrame(QWidget* button);
    void reportError(const QString& message) const;
    QuillmapMedia* newMediaWindow(const QString& kind);
    // Null means the person has already been told why, so callers just return.
    QuillmapMedia* openMedia(const QString& file, const QString& kind);
    bool fillSearchList(const QString& text, bool homeOnMiss);
    void showPage(const QString& page);
    void followStep(const std::optional<QString>& target);
    void frameIfLit(HelpPictureButton* button, const char* litPicture);
    // SelectListDig reads the name at index 0 and the kind at index 2. The item data stored by
    // makeRow is ordered differently, with the kind at index 1.
    static QStringList cellsOf(const QTreeWidgetItem* item);
    fw::TreeViewNode* makeRow(const HelpRow& row) const;

    QStackedWidget* m_helpTabs = nullptr;
    fw::TreeView* m_helpList = nullptr;
    QListWidget* m_searchList = nullptr;
    QListWidget* m_indexList = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLineEdit* m_indexField = nullptr;
    QPushButton* m_searchBtn = nullptr;
    QPushButton* m_btnContents = nullptr;
    QPushButton* m_btnIndex = nullptr;
    QPushButton* m_btnSearch = nullptr;
    QWidget* m_vertGrabber = nullptr;
    qmCanvas* m_helpView = nullptr;
    QString m_pageHtml; // the page shown, as the canvas was given it
    QScrollBar* m_scrollView = nullptr;
    QLabel* m_statusLabel = nullptr;
    QWidget* m_statusWheel = nullptr;
    HelpPictureButton* m_btnBack = nullptr;
    HelpPictureButton* m_btnNext = nullptr;
    HelpPictureButton* m_btnHome = nullptr;
    HelpPictureButton* m_btnPrint = nullptr;
    QList<QWidget*> m_framed;
    bool m_dragging = false;
    bool m_pressInZone = false;
};

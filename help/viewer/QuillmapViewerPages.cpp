// The viewer's content operations: set-up, page loading, the contents, index and search lists,
// and printing.
#include "help/viewer/QuillmapViewer.h"

#include "framework/PdfGlyphText.h"
#include "framework/PdfTextLayer.h"
#include "framework/SafeFile.h"
#include "framework/UiServices.h"
#include "framework/controls/TreeView.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmPainterGraphics.h"
#include "help/viewer/HelpLinks.h"
#include "help/viewer/HelpPageText.h"
#include "help/viewer/HelpPictureButton.h"
#include "help/viewer/HelpPictures.h"
#include "help/viewer/HelpPrintPlan.h"
#include "help/viewer/HelpPrintService.h"
#include "help/viewer/HelpSheetGraphics.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"
#include "help/viewer/QuillmapMedia.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// The least text size of a printed page: 11 pixels of 1/96 inch are 8.25 points.
constexpr int kPrintLeastPixels = 11;

// Shared by page and picture loading, so the wording covers a file that cannot be opened as well
// as one that cannot be decoded.
const QString kFileError = QStringLiteral(
    "The requested file is either invalid or could not be found or there is not enough memory to open it.");
const QString kNoMatches = QStringLiteral("Sorry, No Matches Were Found.");
const QString kQuickTime =
    QStringLiteral("QuickTime is required to view this file. The media components of Ardvels can be "
                   "installed free of charge from https://www.qt.io/.");

// Meant for a status other than Ok: Missing gets the text about the file's location, and whatever
// else comes in gets the text about its format.
QString tocMessage(HelpXmlFile::Status s) {
    return s == HelpXmlFile::Status::Missing
               ? QStringLiteral(
                     "Quillmap cannot read the qmtoc.xml file. Please make sure that it is located in the help "
                     "folder and that it is compatible with Quillmap.")
               : QStringLiteral("Quillmap cannot read the qmtoc.xml file. Please make sure that it is a valid XML file "
                                "that is compatible with Quillmap's TOC format.");
}

QString indexMessage(HelpXmlFile::Status s) {
    return s == HelpXmlFile::Status::Missing
               ? QStringLiteral("Quillmap cannot read the qmindex.xml file. Please make sure that it is located in the "
                                "help folder and that it is compatible with Quillmap.")
               : QStringLiteral(
                     "Quillmap cannot read the qmindex.xml file. Please make sure that it is a valid XML file "
                     "that is compatible with Quillmap's Index format.");
}

// Matches exactly three texts: empty, one space and two spaces. fillSearchList treats them as a
// search without a match and never passes them to SearchTOC.
bool blankKeyword(const QString& text) {
    return text.isEmpty() || text == u" " || text == u"  ";
}

} // namespace

// ---- Set-up

void QuillmapViewer::applyGeometry() {
    // AutoSet false means the stored geometry is used; true falls through to the fixed size below.
    if (!AutoSet) {
        // Read all four first: the resize handler stores the window's old position into the same
        // globals before the move could read them.
        const QRect wanted(QuillmapGlobals::QMHelpLeft, QuillmapGlobals::QMHelpTop, QuillmapGlobals::QMHelpWidth,
                           QuillmapGlobals::QMHelpHeight);
        resize(wanted.size());
        move(wanted.topLeft());
        return;
    }
    // The offset of 350 and 200 below is half of this size, so the two must change together. On an
    // available area of 1920 by 1080 at the origin the centre is 959, 539 and the window's corner
    // lands on 609, 339. Without a primary screen the window is resized but not moved.
    resize(700, 400);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(350, 200));
}

void QuillmapViewer::CustomizeHelp() {
    // Cleared here because the loaders below only ever set it; a second run would otherwise
    // inherit the failure of the first.
    StartError = false;
    OpenSizeFlag = true;
    applyGeometry();
    QString font = QStringLiteral("System");
    if (FontCheck(FontName))
        font = FontName;
    else if (FontCheck(AltFont))
        font = AltFont;
    // The canvas gets the name even when it is the fallback "System", whereas the lists and fields
    // below are changed only for a font that passed FontCheck.
    m_helpView->mTextFont = font;
    for (QWidget* w :
         {static_cast<QWidget*>(m_helpList), static_cast<QWidget*>(m_searchList), static_cast<QWidget*>(m_searchField),
          static_cast<QWidget*>(m_indexList), static_cast<QWidget*>(m_indexField)}) {
        if (font != u"System") {
            // Starting from the widget's own font changes the family alone and keeps its size and
            // weight.
            QFont f = w->font();
            f.setFamily(font);
            w->setFont(f);
        }
    }
    m_helpView->mSizeH1 = SizeH1;
    m_helpView->mSizeH2 = SizeH2;
    m_helpView->mSizeH3 = SizeH3;
    m_helpView->mSizeNormal = SizeNormal;
    m_helpView->mSizeSmall = SizeSmall;
    // Both lists are read from this folder, so without it there is nothing to load and set-up
    // stops after one message. The message names only the last part of the path: for
    // /opt/app/Guide it says "Guide".
    if (HelpFolder.isEmpty() || !QFileInfo(HelpFolder).isDir()) {
        reportError(
            QStringLiteral("The \"") + QFileInfo(HelpFolder).fileName() +
            QStringLiteral("\" folder is missing! This folder must remain in the same directory as the application."));
        StartError = true;
        return;
    }
    // Both loads run even if the first one fails, so a folder with two bad files reports both in
    // one go.
    LoadTOC();
    ListIndex();
    // The canvas learns the help folder only after both lists have loaded.
    if (!StartError) {
        m_helpView->mHelpFolder = HelpFolder;
        m_helpView->mUseVV = UseVirtualVolume;
        OpenSizeFlag = false;
    }
}

void QuillmapViewer::LoadTOC() {
    const HelpXmlFile::Status s =
        tocxml.Load(HelpFolder + QStringLiteral("/") + QLatin1String(HelpContents::kFileName));
    // A failure is recorded in StartError rather than returned; CustomizeHelp reads it after both
    // loads.
    if (s != HelpXmlFile::Status::Ok) {
        reportError(tocMessage(s));
        StartError = true;
    }
}

void QuillmapViewer::ListIndex() {
    // Emptied before loading, so a failed load leaves an empty list and a repeated one adds no
    // duplicates.
    m_indexList->clear();
    const HelpXmlFile::Status s = indexml.Load(HelpFolder + QStringLiteral("/") + QLatin1String(HelpIndex::kFileName));
    if (s != HelpXmlFile::Status::Ok) {
        reportError(indexMessage(s));
        StartError = true;
        return;
    }
    for (const HelpRow& row : indexml.Topics()) {
        auto* item = new QListWidgetItem(row.text, m_indexList);
        // The same order of path, kind and source as in the contents tree and the search list, so
        // that code reading a list item finds the source at index 2 in each of them.
        item->setData(Qt::UserRole, QStringList{row.path, row.kind, row.source});
    }
}

// ---- Entry points

void QuillmapViewer::LoadFirstPage(const QString& page) {
    showTab(0);
    const QString shown = page.isEmpty() ? HomePage : page;
    // Neither a requested page nor a home page: the contents are still listed, with nothing
    // selected, and History stays untouched.
    if (shown.isEmpty()) {
        ListTOC(QString());
        return;
    }
    // History comes before LoadHelpFile because ConvertIMG passes the current history entry on
    // when it converts the page's picture references.
    History.Insert(shown);
    ListTOC(shown);
    LoadHelpFile(shown);
}

void QuillmapViewer::LoadNewPage(const QString& page) {
    showTab(0);
    // The window exists already when a new page is asked for, so its geometry is applied again
    // here. This happens even for an empty page, which otherwise only brings the contents tab
    // forward.
    applyGeometry();
    if (page.isEmpty())
        return;
    History.Insert(page);
    m_btnBack->SetPicture(HelpPictures::Picture(QStringLiteral("navbackcr")));
    ListTOC(page);
    LoadHelpFile(page);
}

// Fills the search list; false when nothing matched. A first search shows the start page then,
// so the new window is not empty.
bool QuillmapViewer::fillSearchList(const QString& text, bool homeOnMiss) {
    // The tab is switched and the old results and status text are cleared before the keyword is
    // looked at, so a blank search does not leave the previous matches on show.
    showTab(2);
    m_searchField->setFocus();
    m_searchList->clear();
    m_statusLabel->clear();
    // With homeOnMiss the start page is loaded before the beep and the message, so the message is
    // set last and describes the search.
    const auto miss = [&] {
        if (homeOnMiss)
            LoadFirstPage(QString());
        fw::Ui().Beep();
        m_statusLabel->setText(kNoMatches);
    };
    if (blankKeyword(text)) {
        m_searchField->clear();
        miss();
        return false;
    }
    m_searchField->setText(text);
    SearchTOC(text);
    // SearchTOC returns nothing; the number of items it added to the emptied list is what tells a
    // match from a miss.
    if (m_searchList->count() == 0) {
        miss();
        return false;
    }
    return true;
}

void QuillmapViewer::LoadFirstSearch(const QString& text) {
    if (!fillSearchList(text, true))
        return;
    const auto home = [this] { LoadFirstPage(QString()); };
    // The top entry decides what opens. Index 2 of its data is the source, and value() gives an
    // empty string if the data is shorter than that.
    const QString link = m_searchList->item(0)->data(Qt::UserRole).toStringList().value(2);
    if (HelpLinks::Classify(link) != HelpLinks::Kind::File) {
        // The start page comes first, under whatever the link opens.
        home();
        followNonFileLink(link);
        return;
    }
    // Three outcomes matter here: a missing step is an error and opens nothing, another failed
    // walk falls back to the start page, and a found path is opened like an ordinary first page.
    const HelpLinks::Resolved r = HelpLinks::ResolveListLink(link, HelpFolder);
    if (r.walk == HelpLinks::Walk::MissingStep) {
        reportError(QStringLiteral("An Internal Error occurred, preventing the search from being performed."));
        return;
    }
    if (r.walk != HelpLinks::Walk::Found) {
        home();
        return;
    }
    History.Insert(r.path);
    ListTOC(r.path);
    LoadHelpFile(r.path);
}

void QuillmapViewer::LoadNewSearch(const QString& text) {
    applyGeometry();
    if (!fillSearchList(text, false))
        return;
    // Unlike a first search, a miss has returned already and the page shown before stays in place.
    // The top entry goes through the same code as a followed list link.
    followListLink(m_searchList->item(0)->data(Qt::UserRole).toStringList().value(2), true);
}

// ---- Loading a file

void QuillmapViewer::LoadHelpFile(const QString& file) {
    // An empty name, a file that does not exist and a file outside the help folder are all dropped
    // without a message, and the page shown stays as it is.
    if (file.isEmpty() || !QFileInfo::exists(file) || !HelpLinks::IsInside(file, HelpFolder))
        return;
    const HelpPageText::FileKind kind = HelpPageText::KindOf(QFileInfo(file).fileName());
    // Media and pictures leave through their own operations. Only text and markup go on below,
    // where the whole file is read and handed to the canvas as markup.
    switch (kind.kind) {
    case HelpPageText::Kind::None:
        return;
    case HelpPageText::Kind::Picture:
        DisplayImage(file, kind.extension);
        return;
    case HelpPageText::Kind::Video:
        DisplayVideo(file, kind.extension);
        return;
    case HelpPageText::Kind::Audio:
        DisplayAudio(file, kind.extension);
        return;
    case HelpPageText::Kind::Text:
    case HelpPageText::Kind::Markup:
        break;
    }
    m_statusWheel->setVisible(true);
    // repaint() draws at once. An ordinary update would wait for the event loop, which does not
    // run while the file is being read and laid out.
    m_statusWheel->repaint();
    const bool text = kind.kind == HelpPageText::Kind::Text;
    currentkind = text ? QStringLiteral("TEXT") : QStringLiteral("HTML");
    QFile f(file);
    // The local shared pointer keeps the engine alive until the load is done, even if the global
    // one is reset meanwhile.
    const std::shared_ptr<QuillmapEngine> engine = QuillmapGlobals::Quillmap;
    if (!engine || !f.open(QIODevice::ReadOnly)) {
        reportError(kFileError);
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    QString page;
    if (text) {
        // Plain text names no character set of its own, so US-ASCII is handed to PageEncoding; the
        // result is turned into markup so that the canvas has one kind of input.
        page = HelpPageText::PlainToMarkup(engine->PageEncoding(bytes, QStringLiteral("US-ASCII")));
    } else {
        // Folding works on the raw bytes, before decoding, and the character set is then looked
        // for in the folded bytes. Both calls below must use the same folded copy.
        const QByteArray folded = HelpPageText::FoldWhiteSpace(bytes);
        bool failed = false;
        page = ConvertIMG(engine->PageEncoding(folded, HelpPageText::Charset(folded)), &failed);
        if (failed) {
            reportError(kFileError);
            return;
        }
    }
    // Stored after its pictures have been converted, so PrintHelpPage can lay the page out again
    // without reading the file or converting them a second time.
    m_pageHtml = page;
    m_helpView->SetHTML(page);
    m_helpView->Update();
    m_scrollView->setValue(0);
    m_statusWheel->setVisible(false);
}

QString QuillmapViewer::ConvertIMG(const QString& html, bool* failed) const {
    // value() yields an empty string when HistoryNum points at no entry, so an empty history does
    // not stop the call.
    return HelpLinks::ConvertIMG(html, History.HistoryFile.value(History.HistoryNum), HelpFolder, failed);
}

QString QuillmapViewer::GetTempQMFile(const QString& extension) const {
    // Copies of help files go into a folder only the user can read.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/ardvels-help-XXXXXX"));
    // The directory is static: it is made on the first call, shared by later ones and removed with
    // its contents when the program ends normally. The name carries the time in whole seconds,
    // followed by the extension as given, which must bring its own dot.
    return folder.path() + QStringLiteral("/Temp Quillmap File ") +
           QString::number(QDateTime::currentSecsSinceEpoch()) + extension;
}

void QuillmapViewer::DisplayImage(const QString& file, const QString& extension) {
    Q_UNUSED(extension)
    m_statusWheel->setVisible(true);
    if (!QTStatus) {
        reportError(kQuickTime);
        m_statusWheel->setVisible(false);
        return;
    }
    currentkind = QStringLiteral("IMAGE");
    QImage picture(file);
    if (picture.isNull()) {
        reportError(kFileError);
        return;
    }
    helppic = picture;
    // m_pageHtml still holds the last text or markup page at this point, which is why
    // PrintHelpPage also asks the canvas for mDirectImage before laying that markup out.
    m_helpView->SetImage(helppic);
    m_helpView->Update();
    m_statusWheel->setVisible(false);
}

// Null when there is no media support; the error has been shown then.
QuillmapMedia* QuillmapViewer::newMediaWindow(const QString& kind) {
    m_statusWheel->setVisible(true);
    if (!QTStatus) {
        m_statusWheel->setVisible(false);
        reportError(kQuickTime);
        return nullptr;
    }
    currentkind = kind;
    // The viewer is the parent, so a media window that is still there when the viewer goes is
    // destroyed with it.
    auto* media = new QuillmapMedia(this);
    media->setWindowTitle(windowTitle());
    return media;
}

// Opens the file in the media window before it shows, so the window can be sized from the
// media; a file that cannot be played gets a message instead of a blank window.
QuillmapMedia* QuillmapViewer::openMedia(const QString& file, const QString& kind) {
    QuillmapMedia* media = newMediaWindow(kind);
    if (!media)
        return nullptr;
    if (!media->OpenMovie(file)) {
        m_statusWheel->setVisible(false);
        // The window was never shown; deleteLater leaves its destruction to the event loop, after
        // the player's calls have returned.
        media->deleteLater();
        reportError(QStringLiteral("The file \"") + QFileInfo(file).fileName() +
                    QStringLiteral("\" cannot be played: it is damaged or in a format this computer cannot play."));
        return nullptr;
    }
    return media;
}

void QuillmapViewer::DisplayVideo(const QString& file, const QString& extension) {
    Q_UNUSED(extension)
    QuillmapMedia* media = openMedia(file, QStringLiteral("VIDEO"));
    if (!media)
        return;
    const QSize natural = media->NaturalSize();
    // The window is sized from the media plus a fixed margin: a film of 320 by 240 gives a window
    // of 344 by 305.
    media->SetWindowSize(natural.width() + 24, natural.height() + 65);
    media->PlacePlayer(14);
    m_statusWheel->setVisible(false);
    media->PlayModal();
}

void QuillmapViewer::DisplayAudio(const QString& file, const QString& extension) {
    Q_UNUSED(extension)
    QuillmapMedia* media = openMedia(file, QStringLiteral("AUDIO"));
    if (!media)
        return;
    // A height of 0 means sound alone. The width comes from the player's controller in either
    // case, and with a picture 200 high the window becomes 265 high, against the fixed 93 without
    // one.
    const int picture = media->NaturalSize().height();
    // A sound without a picture: the player's bar alone, a little lower.
    media->PlacePlayer(picture == 0 ? 28 : 14);
    media->SetWindowSize(media->ControllerWidth() + 24, picture == 0 ? 93 : picture + 65);
    m_statusWheel->setVisible(false);
    media->PlayModal();
}

// ---- Contents list

fw::TreeViewNode* QuillmapViewer::makeRow(const HelpRow& row) const {
    const bool chapter = row.kind == u"chapter";
    auto* node = new fw::TreeViewNode(row.text, chapter ? IconCategory : IconPage);
    node->SetItemData(QStringList{row.path, row.kind, row.source});
    // Children are filled in only when ListTOCFolder runs for the row, so a chapter has none at
    // first; without this policy Qt would draw no arrow to open it with.
    if (chapter)
        node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

void QuillmapViewer::ListTOC(const QString& page) {
    // The tree is rebuilt from the top level each time, which closes whatever was open.
    // SelectListTopic relies on this: it takes the rows present afterwards as its first range.
    m_helpList->RemoveAllNodes();
    if (!tocxml.IsLoaded()) {
        reportError(tocMessage(HelpXmlFile::Status::Missing));
        return;
    }
    for (const HelpRow& row : tocxml.TopLevel())
        m_helpList->AppendNode(makeRow(row));
    SelectListTopic(page);
}

int QuillmapViewer::ListTOCFolder(const QString& path, int row) {
    fw::TreeViewNode* node = m_helpList->NodeAt(row);
    // No value and an empty list differ: an unknown path leaves the row as it was, while a known
    // chapter without topics loses its arrow further down.
    const std::optional<QList<HelpRow>> rows = tocxml.Children(path);
    if (!node || !rows)
        return 0;
    // takeChildren() hands the old nodes to the caller, so they are deleted here. Replacing them
    // lets a chapter be opened again without doubling its rows.
    qDeleteAll(node->takeChildren());
    for (const HelpRow& r : *rows)
        node->AppendNode(makeRow(r));
    if (rows->isEmpty())
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return int(rows->size());
}

void QuillmapViewer::SelectListTopic(const QString& page) {
    FirstRow = 0;
    // Rows count from 0, so with 6 top-level rows the first range is 0 to 5.
    RowsAdded = m_helpList->RowCount() - 1;
    if (page.isEmpty())
        return;
    // The order of the chain matters: each chapter found narrows the range in which the next name
    // is looked for.
    for (const QString& name : tocxml.ChainFor(HelpLinks::RelativePath(page, HelpFolder)))
        SelectListDig(name);
}

void QuillmapViewer::SelectListDig(const QString& name) {
    // A name that is not found leaves the range unchanged, and the next name is then searched for
    // in the same rows.
    for (int i = FirstRow; i <= RowsAdded; ++i) {
        fw::TreeViewNode* node = m_helpList->NodeAt(i);
        if (!node)
            return;
        const QStringList cells = cellsOf(node);
        if (cells[0].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (cells[2] == u"chapter") {
            // An open chapter is closed first, so that the call below really changes its state
            // from closed to open.
            if (node->Expanded())
                node->SetExpanded(false);
            node->SetExpanded(true);
            // The next name is looked for from the row just below the chapter. With i at 2 and
            // RowsAdded at 4 when this line is reached, the new range is rows 3 to 6.
            FirstRow = i + 1;
            RowsAdded = i + RowsAdded;
            return;
        }
        if (cells[2] == u"page") {
            m_helpList->SetSelectedNode(node);
            return;
        }
    }
}

// ---- Search

void QuillmapViewer::SearchTOC(const QString& text) {
    m_statusWheel->setVisible(true);
    m_statusWheel->repaint();
    // Matches are appended only; fillSearchList has emptied the list beforehand.
    for (const HelpRow& row : tocxml.Search(text)) {
        auto* item = new QListWidgetItem(IconPage, row.text, m_searchList);
        // The path stays empty but keeps its place, so the source is still found at index 2.
        item->setData(Qt::UserRole, QStringList{QString(), row.kind, row.source});
    }
    m_statusWheel->setVisible(false);
}

// ---- Printing

void QuillmapViewer::PrintHelpPage() {
    HelpPrintService& service = HelpPrintService::Current();
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling the page setup leaves PrintSettings empty, so the next print asks again. An
    // accepted setup is kept even if the print dialog after it is cancelled.
    if (PrintSettings.isEmpty()) {
        if (!service.PageSetup(printer))
            return;
        PrintSettings = HelpPrintService::SetupString(printer);
    } else {
        HelpPrintService::ApplySetup(printer, PrintSettings);
    }
    if (!service.PrintDialog(printer))
        return;
    // Small type, 9 pixels on the screen, would print under 7 points: the page is laid out for paper
    // with none smaller than 8 points, and again for the screen once printed.
    const bool relaid = !m_helpView->mDirectImage && !m_pageHtml.isEmpty();
    const auto layOut = [&](int least) {
        // The least size has to be set before SetHTML, since it is meant for the layout that call
        // starts; 0 lifts the limit again for the screen.
        m_helpView->mSizeLeast = least;
        m_helpView->SetHTML(m_pageHtml);
        m_helpView->Update();
    };
    if (relaid)
        layOut(kPrintLeastPixels);
    // One unit of the page is one screen pixel of 1/96 inch on paper.
    const double scale = printer.resolution() / 96.0;
    const QRect paintRect = printer.pageLayout().paintRectPixels(printer.resolution());
    // Converts the paper's height into page units. At 1200 dots per inch the scale is 12.5, so a
    // printable height of 13200 dots holds 1056 units.
    const int printable = int(paintRect.height() / scale);
    // Taken after the layout for paper, because the sheets must be cut by the height of the text
    // as it is printed, not as it was on the screen.
    const int pageHeight = pagemaxheight;
    // Both are declared outside printPages because the PDF is mended from them after the painter
    // has finished.
    fw::GlyphReadings readings;
    fw::GlyphOccurrences occurrences;
    const auto printPages = [&] {
        QPainter painter;
        // Checked before the painter begins, so a paper with no printable height starts no print
        // job.
        if (printable <= 0 || !painter.begin(&printer))
            return false;
        painter.scale(scale, scale);
        qmPainterGraphics printing(painter);
        HelpSheetGraphics g(printing);
        // A first pass over the whole page from the top collects the lines and readings. Sheets()
        // needs those lines, so this pass has to be complete before the first sheet is drawn.
        g.Measure();
        m_helpView->mCurScrollPosition = 0;
        m_helpView->Render(g);
        readings = g.Readings();
        const QList<HelpPrintPlan::Span> sheets = HelpPrintPlan::Sheets(pageHeight, printable, g.Lines());
        // A new page is started before every sheet but the first, so no blank one follows the
        // last.
        for (int i = 0; i < sheets.size(); ++i) {
            if (i > 0)
                printer.newPage();
            const int height = sheets[i].bottom - sheets[i].top;
            // The painter is already scaled, so the clip is in page units. It stops at this
            // sheet's own height, which keeps a line belonging to the next sheet from showing at
            // the foot. The extra 1 makes up for the width being cut to a whole number: 10001 dots
            // at 12.5 are 800.08, giving 801.
            painter.setClipRect(QRect(0, 0, int(paintRect.width() / scale) + 1, height));
            g.Sheet(height);
            // Scrolling the canvas to the top of the span makes the same Render call draw a
            // different part of the page on each sheet.
            m_helpView->mCurScrollPosition = sheets[i].top;
            m_helpView->Render(g);
        }
        occurrences = g.Occurrences();
        // end() reports whether the printer finished the job, and that becomes the result of the
        // whole print.
        return painter.end();
    };
    // Stays empty for a real printer and for a PDF without a file name; both are printed directly,
    // without the scratch file and the mending.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // Starts as true so that a write that fails before anything is printed is reported with its
    // own text below, not as a page that could not be printed.
    bool printed = true;
    QString writeError;
    if (file.isEmpty()) {
        printed = printPages();
    } else {
        // A file the program writes is its owner's alone, as every other one is.
        writeError = fw::WriteFileThrough(file, [&](const QString& scratch) {
            // The printer writes to the scratch path for now, and the mending works on that copy.
            // An empty string returned from here means success, and the glyph text is mended only
            // when the text layer was.
            printer.setOutputFileName(scratch);
            printed = printPages();
            if (!printed)
                return QStringLiteral("nothing could be printed");
            const QString mended = fw::MendPdfTextLayer(scratch, readings.Readings());
            return mended.isEmpty() ? fw::MendPdfGlyphText(scratch, occurrences.Found()) : mended;
        });
        printer.setOutputFileName(file);
    }
    if (relaid) {
        // The sheets have moved the canvas, so it goes back to the top before the page is laid out
        // for the screen with no least size.
        m_helpView->mCurScrollPosition = 0;
        layOut(0);
    }
    if (!printed) {
        reportError(QStringLiteral("Unable to print this selection."));
        return;
    }
    if (!writeError.isEmpty())
        reportError(QStringLiteral("The page could not be printed to \"%1\": %2").arg(file, writeError));
    m_scrollView->setValue(0);
    // Needed besides the bar: setValue(0) sends no signal when the bar already stands at 0, while
    // printing has changed the canvas's own position.
    m_helpView->SetScrollPosition(0);
}

/*
 * Generates a project's standard report into an editable preview, then formats, prints or exports
 * what the preview holds. A report too tall to lay out stays in m_unshown as runs while the
 * preview is empty, and Print and Export take it from there before they look at the preview. Any
 * change to the preview's document drops m_unshown, so the two never compete. The size, style and
 * colour controls all go through applyFormat, which works only while the preview has the window's
 * focus. Controls are found by their names, so the constructor has to add them before anything
 * else looks them up.
 */
#include "reports/StandardReportsOutputWindow.h"

#include "app/store/DatabaseMethods.h"
#include "app/store/StyledTextDocument.h"
#include "framework/BusyScope.h"
#include "framework/Resources.h"
#include "framework/SafeFile.h"
#include "framework/Text.h"
#include "framework/UiFont.h"
#include "framework/UiServices.h"
#include "framework/database/Database.h"
#include "reports/ColorSwatch.h"
#include "reports/PreviewDocument.h"
#include "reports/ReportFiles.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrintDialog.h"
#include "reports/ReportPrinting.h"
#include "reports/StandardReports.h"
#include "ui/texts/Strings.h"

#include <QComboBox>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTextEdit>
#include <memory>

// Outside any namespace, as the resource initialiser requires.
static void initReportsPictures() {
    // Resources linked in from a static library are not registered until this has run, so the
    // constructor calls it before it asks for any picture.
    Q_INIT_RESOURCE(reports_pictures);
}

namespace {

// The menu shows these in this order, and BevelButton1_Action reads the chosen one back with
// toInt, so each entry has to be a plain whole number.
const QStringList kSizes{QStringLiteral("9"),  QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                         QStringLiteral("13"), QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24"),
                         QStringLiteral("36"), QStringLiteral("48")};

fw::Anchors anchors(bool left, bool top, bool right, bool bottom) {
    return fw::Anchors{left, top, right, bottom};
}

} // namespace

// The order matters here: the controls are added first, then the swatch, then come the lookups by
// name that dress them, and the handlers are bound once all of them exist.
StandardReportsOutputWindow::StandardReportsOutputWindow()
    : fw::Window(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint) {
    initReportsPictures();
    setWindowTitle(Strings::RFTitleStr());
    resize(589, 672);
    const auto lt = anchors(true, true, false, false), tr = anchors(false, true, true, false);
    const auto lb = anchors(true, false, false, true), rb = anchors(false, false, true, true);
    const QVariantMap reports{{QStringLiteral("items"), StandardReports::ReportNames()}};
    const QVariantMap formats{{QStringLiteral("items"), StandardReports::FormatNames()}};
    // The names are the keys that Control is given throughout this class, so a name changed here
    // has to change at each lookup too.
    AddControls({
        {"StaticText2", "StaticText", 20, 3, 212, 20, Strings::RFSelectReportStr(), {}, 0, false, lt},
        {"ReportComboBox", "ComboBox", 20, 21, 175, 32, "", {}, 0, false, lt, reports},
        {"BevelButton8", "BevelButton", 431, 16, 138, 28, Strings::RFGenerateStr(), {}, 12, false, tr},
        {"Separator1", "Separator", 18, 51, 556, 1, "", {}, 0, false, anchors(true, true, true, false)},
        {"BevelButton1", "BevelButton", 214, 57, 29, 19, "", {}, 0, false, tr},
        {"BevelButton2", "BevelButton", 249, 57, 29, 19, "B", {}, 0, true, tr},
        {"BevelButton3", "BevelButton", 283, 57, 29, 19, "I", {}, 0, true, tr},
        {"BevelButton4", "BevelButton", 317, 57, 29, 19, "U", {}, 0, true, tr},
        {"PreviewEditField", "TextArea", 7, 82, 575, 547, "", {}, 0, false, anchors(true, true, true, true)},
        {"TransferEditField", "TextArea", 152, 617, 80, 22, "", {}, 0, false, lt},
        {"BevelButton7", "BevelButton", 7, 641, 89, 26, Strings::RFExportStr(), {}, 12, false, lb},
        {"StaticText3", "StaticText", 108, 643, 63, 20, Strings::RFFormatStr(), {}, 0, false, lb},
        {"FormatComboBox", "ComboBox", 171, 643, 175, 27, "", {}, 0, false, lb, formats},
        {"BevelButton6", "BevelButton", 395, 643, 89, 26, QStringLiteral("Print"), {}, 12, false, rb},
        {"BevelButton5", "BevelButton", 493, 643, 89, 26, Strings::CloseStr(), {}, 12, false, rb},
    });
    // The swatch is a widget of its own kind, so it is made here and adopted under the name
    // Canvas1, by which the paint and colour handlers find it. What it shows is drawn by
    // Canvas1_Paint in this window.
    auto* swatch = new ColorSwatch(this);
    AdoptControl(swatch, {"Canvas1", "Canvas", 350, 57, 29, 19, "", {}, 0, false, tr});
    connect(swatch, &ColorSwatch::Paint, this, &StandardReportsOutputWindow::Canvas1_Paint);
    connect(swatch, &ColorSwatch::MouseDown, this, &StandardReportsOutputWindow::Canvas1_MouseDown);

    // A null picture or help leaves that part of the button unset. BevelButton6 has no help here
    // because its tooltip comes from Strings just after the loop.
    const struct {
        const char* name;
        const char* picture;
        const char* help;
    } buttons[] = {
        {"BevelButton8", "DisplayInformation", "Generate the selected report for the selected project."},
        {"BevelButton1", nullptr, "Change font size here."},
        {"BevelButton2", nullptr, "Toggle bold text here."},
        {"BevelButton3", nullptr, "Toggle italic text here."},
        {"BevelButton4", nullptr, "Toggle underline text here."},
        {"BevelButton7", "Folder2Forward", nullptr},
        {"BevelButton6", "PrinterLaser", nullptr},
        {"BevelButton5", "Logout", nullptr},
    };
    for (const auto& b : buttons) {
        auto* button = Control<QPushButton>(QLatin1String(b.name));
        if (b.picture)
            button->setIcon(fw::Picture(QLatin1String(b.picture)));
        if (b.help)
            button->setToolTip(QLatin1String(b.help));
    }
    Control(QStringLiteral("BevelButton6"))->setToolTip(Strings::RFPrintStr());
    Control(QStringLiteral("Canvas1"))->setToolTip(QStringLiteral("Change text color here."));
    // The size and style controls leave the focus in the preview, whose selection they change.
    for (const char* name : {"BevelButton1", "BevelButton2", "BevelButton3", "BevelButton4"})
        Control(QLatin1String(name))->setFocusPolicy(Qt::NoFocus);
    // The button's own font is copied and changed in one property, so its family and size stay as
    // they were.
    QFont italic = Control(QStringLiteral("BevelButton3"))->font();
    italic.setItalic(true);
    Control(QStringLiteral("BevelButton3"))->setFont(italic);
    QFont underline = Control(QStringLiteral("BevelButton4"))->font();
    underline.setUnderline(true);
    Control(QStringLiteral("BevelButton4"))->setFont(underline);

    // Pasted and dropped text comes in plain, without the fonts and colours of the place it was
    // copied from.
    Preview()->setAcceptRichText(false);
    // With both bars always present, the viewport is as wide before a report fills it as after.
    // ShowInPreview is given that width to estimate the height, so a bar appearing later would
    // make the estimate wrong.
    Preview()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Preview()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Control(QStringLiteral("TransferEditField"))->hide();
    // Once the preview shows something else, Export writes what it shows.
    connect(Preview()->document(), &QTextDocument::contentsChanged, this, [this] { m_unshown.reset(); });
    connect(Preview(), &QTextEdit::cursorPositionChanged, this, &StandardReportsOutputWindow::showSelectionSize);
    BindHandlers();
    BevelButton1_Open();
}

StandardReportsOutputWindow* StandardReportsOutputWindow::Shared() {
    return fw::Window::Shared<StandardReportsOutputWindow>();
}

QTextEdit* StandardReportsOutputWindow::Preview() const {
    return Control<QTextEdit>(QStringLiteral("PreviewEditField"));
}

// Qt remembers a window's focus widget while the window is inactive, so this stays true while a
// dialog such as the colour choice is open. It turns false once another control of this window
// takes the focus.
bool StandardReportsOutputWindow::PreviewActive() const {
    return focusWidget() == Preview();
}

// Without an open database nothing happens. When no report could be generated, the method also
// ends without a message.
void StandardReportsOutputWindow::BevelButton8_Action() {
    // The report lands in the shared instance's preview, which is this window: no other exists.
    StandardReportsOutputWindow* shown = Shared();
    QTextEdit* preview = shown->Preview();
    if (!DatabaseMethods::DB)
        return;
    const QString report = shown->Control<QComboBox>(QStringLiteral("ReportComboBox"))->currentText();
    const QString& projectID = DatabaseMethods::projectID;
    StandardReports::Shown result;
    {
        // The inner block ends the busy state before the message box below can open. The width
        // passed is the viewport's, not the control's, since the scroll bars take their share.
        const fw::BusyScope busy(QStringLiteral("Generating the %1 report of project %2…").arg(report, projectID));
        result = StandardReports::ShowInPreview(*DatabaseMethods::DB, projectID, report, *preview->document(),
                                                preview->viewport()->width());
    }
    // What was done shows in the preview itself: a box after it would only stand in its way.
    if (result.status != StandardReports::Shown::Status::TooTall)
        return;
    // The message shows whole pixels, cut rather than rounded: 1234567.8 reads as 1,234,567.
    const qreal height = result.height;
    // Clearing has to come before m_unshown is set. It can make the document report a change, and
    // the handler connected in the constructor would then throw away the runs just stored.
    preview->clear();
    shown->m_unshown = std::move(result.unshown);
    fw::Ui().MsgBox(QStringLiteral("The %1 report is too long for the preview: it would be about %2 pixels tall, "
                                   "more than the %3 the preview can lay out. It is not shown; Print prints it "
                                   "and Export writes it whole as Rich Text or Plain Text.")
                        .arg(report, QLocale(QLocale::English).toString(qint64(height)),
                             QLocale(QLocale::English).toString(qint64(PreviewDocument::LayoutHeightLimit()))));
}

// Builds the size menu once; the button owns it. One connection on the menu serves all its rows,
// each passing its text on to BevelButton1_Action.
void StandardReportsOutputWindow::BevelButton1_Open() {
    auto* button = Control<QPushButton>(QStringLiteral("BevelButton1"));
    auto* menu = new QMenu(button);
    for (const QString& size : kSizes)
        menu->addAction(size);
    connect(menu, &QMenu::triggered, this, [this](QAction* a) { BevelButton1_Action(a->text()); });
    button->setMenu(menu);
    if (PreviewActive())
        button->setText(QString::number(qRound(Preview()->currentCharFormat().fontPointSize())));
}

void StandardReportsOutputWindow::BevelButton1_Action(const QString& row) {
    auto* button = Control<QPushButton>(QStringLiteral("BevelButton1"));
    button->setText(row);
    // Text that is no number gives 0. The change below then sets nothing, and merging an empty
    // format leaves the text as it is.
    const int size = button->text().toInt();
    applyFormat([size](QTextCharFormat& f, const QTextCharFormat&) {
        if (size > 0)
            f.setFontPointSize(size);
    });
}

// The new state is taken from the format at the cursor and given to the whole selection, so a mix
// of bold and plain text comes out all one way. DemiBold already counts as bold and turns to
// Normal, while a lighter Medium turns to Bold.
void StandardReportsOutputWindow::BevelButton2_Action() {
    applyFormat([](QTextCharFormat& f, const QTextCharFormat& current) {
        f.setFontWeight(current.fontWeight() >= QFont::DemiBold ? QFont::Normal : QFont::Bold);
    });
}

void StandardReportsOutputWindow::BevelButton3_Action() {
    applyFormat([](QTextCharFormat& f, const QTextCharFormat& current) { f.setFontItalic(!current.fontItalic()); });
}

void StandardReportsOutputWindow::BevelButton4_Action() {
    applyFormat(
        [](QTextCharFormat& f, const QTextCharFormat& current) { f.setFontUnderline(!current.fontUnderline()); });
}

// The one way the size, style and colour controls change the text. The callback gets an empty
// format to fill in and the format at the cursor to decide from.
void StandardReportsOutputWindow::applyFormat(
    const std::function<void(QTextCharFormat&, const QTextCharFormat& current)>& change) {
    if (!PreviewActive())
        return;
    QTextEdit* preview = Preview();
    // Starts empty because a merge overwrites only the properties that are set: a change to bold
    // leaves font, size and colour alone. Starting from the current format would spread all of its
    // properties over the selection.
    QTextCharFormat f;
    change(f, preview->currentCharFormat());
    QTextCursor cursor = preview->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(f);
    // With nothing selected, this sets the format for what is typed next.
    preview->mergeCurrentCharFormat(f);
}

// The colour picked last comes first, then that of the text at the cursor, and black when the
// preview lacks the focus. Text without a colour of its own has an empty brush, whose colour is
// black as well.
void StandardReportsOutputWindow::Canvas1_Paint(QPainter* g) {
    QWidget* swatch = Control(QStringLiteral("Canvas1"));
    const int w = swatch->width(), h = swatch->height();
    g->setPen(Qt::black);
    g->setBrush(Qt::NoBrush);
    // A one-pixel pen draws at the right and bottom edge too, hence the minus one. In a 29 by 19
    // swatch the outline takes columns 0 to 28 and rows 0 to 18, and the fill covers the 27 by 17
    // pixels inside.
    g->drawRect(0, 0, w - 1, h - 1);
    QColor fill = Qt::black;
    if (m_chosenColor)
        fill = *m_chosenColor;
    else if (PreviewActive())
        fill = Preview()->currentCharFormat().foreground().color();
    g->fillRect(1, 1, w - 2, h - 2, fill);
}

void StandardReportsOutputWindow::Canvas1_MouseDown() {
    const std::optional<QColor> color = fw::Ui().SelectColor(Qt::white, QStringLiteral("Select a Text Color"));
    if (!color)
        return;
    // Stored before the repaint, which draws at once and reads it. It holds until
    // PreviewEditField_SelChange drops it; a cancelled choice leaves the earlier one in place.
    m_chosenColor = *color;
    Control(QStringLiteral("Canvas1"))->repaint();
    const QColor c = *color;
    applyFormat([c](QTextCharFormat& f, const QTextCharFormat&) { f.setForeground(c); });
}

// Once the selection moves, the picked colour no longer speaks for the text there, so the swatch
// goes back to following the cursor.
void StandardReportsOutputWindow::PreviewEditField_SelChange() {
    m_chosenColor.reset();
    Control(QStringLiteral("Canvas1"))->update();
    showSelectionSize();
}

void StandardReportsOutputWindow::showSelectionSize() {
    // The size button says the size of the text at the cursor: blank, it looked like a button without
    // a caption.
    // Text of no size of its own is at the preview's font, in the points an export writes it at.
    qreal points = Preview()->currentCharFormat().fontPointSize();
    // A format that sets no size answers 0 here.
    if (points <= 0)
        points = fw::FontForPaper(Preview()->document()->defaultFont()).pointSizeF();
    // Only the caption is rounded, so 9.75 reads as 10 while the text keeps its size. When another
    // control has the focus, the caption stays as it was.
    if (PreviewActive() && points > 0)
        Control<QPushButton>(QStringLiteral("BevelButton1"))->setText(QString::number(qRound(points)));
}

// Printing to a PDF file and printing to a printer share the print lambda but differ around it: a
// file is made under a scratch name and its text layer mended, while a printer gets its pages
// directly. The outcome is told only after the busy scope has ended.
void StandardReportsOutputWindow::BevelButton6_Action() {
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog runs, so Letter is the starting choice and not an override of what the
    // person picks there.
    printer.setPageSize(QPageSize(QPageSize::Letter));
    if (!ReportPrintDialog::Run(printer))
        return;
    // Puts the origin at the corner of the paper instead of the printable area; ReportPrinting
    // measures its 36 points from there.
    printer.setFullPage(true);
    // A report too tall for the preview prints from what Generate kept of it, in pages the printer
    // lays out a part at a time; the empty preview would print a blank page. It prints from its runs
    // in the preview's settings: a document of the whole of it, beside the runs, held the report twice.
    const QTextDocument* preview = Preview()->document();
    // Empty for anything but PDF output, and that decides below which of the two ways is taken.
    const QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    int pages = 0;
    QString error;
    // Becomes true only when the printer says it could not abort its job, the one case in which a
    // stopped print gets a message.
    bool undropped = false;
    {
        // A long print says how many pages it will make before the first, counts them as they go, and
        // can be stopped.
        fw::BusyScope busy(QStringLiteral("Counting the pages…"), fw::BusyScope::Stop::Offered);
        // The hooks hold references to busy, printer and undropped, so they must not outlive this
        // block.
        ReportPrinting::Hooks hooks;
        hooks.counted = [&busy](int) { busy.SetCountedCaption(QStringLiteral("Printing page %L1 of %L2…")); };
        // Called only once pages went to the device.
        hooks.stopping = [&printer, &undropped] { undropped = !printer.abort(); };
        const auto print = [&] {
            return m_unshown ? ReportPrinting::Print(*m_unshown, *preview, printer, hooks)
                             : ReportPrinting::Print(*preview, printer, hooks);
        };
        if (file.isEmpty()) {
            pages = print();
        } else {
            // A printed file holds the project's deciphered texts, so it is made like every exported one.
            // A stopped print leaves the file as it was, or none.
            error = fw::WriteFileThrough(file, [&](const QString& scratch) {
                // The printer has to be pointed at the scratch file before print starts. Mending
                // comes after it, since it reads the finished file, and it is given the same
                // source that was printed, be it the kept runs or the preview.
                printer.setOutputFileName(scratch);
                pages = print();
                // A text returned from here marks the file as failed. This one is not shown to the
                // person, because the stopped case is tested before the error further down.
                if (pages == ReportPrinting::kStopped)
                    return QStringLiteral("stopped");
                if (pages <= 0)
                    return QStringLiteral("nothing could be printed");
                return m_unshown ? ReportPrinting::MendPdfText(scratch, *m_unshown, *preview)
                                 : ReportPrinting::MendPdfText(scratch, *preview);
            });
            printer.setOutputFileName(file);
        }
    }
    // The order of these tests counts. A stopped file print carries an error text too, so it is
    // sorted out first; an error then goes before the page count, since mending can fail after all
    // pages were printed.
    if (pages == ReportPrinting::kStopped) {
        // The person asked for it: nothing to confirm, unless a printer had pages it could not drop.
        if (file.isEmpty() && undropped)
            fw::Ui().MsgBox(QStringLiteral("The print was stopped. The pages sent to the printer before may still "
                                           "print."));
    } else if (!error.isEmpty()) {
        fw::Ui().MsgBox(QStringLiteral("The report could not be printed to \"%1\": %2").arg(file, error));
    } else if (pages <= 0) {
        fw::Ui().MsgBox(QStringLiteral("The report could not be printed."));
    } else {
        // A print leaves nothing on the screen to tell that it went through, or how far.
        fw::Ui().MsgBox(pages == 1 ? QStringLiteral("The report was printed on 1 page.")
                                   : QStringLiteral("The report was printed on %L1 pages.").arg(pages));
    }
}

void StandardReportsOutputWindow::BevelButton7_Action() {
    const QString format = Control<QComboBox>(QStringLiteral("FormatComboBox"))->currentText();
    // Taken before the file dialog opens, so the file holds the report as it stood at the click.
    // The kept runs go first, as the preview is empty while they exist.
    const StyledText report = m_unshown ? *m_unshown : PreviewDocument::FromDocument(*Preview()->document());
    const QString text = report.Text();
    // With no format chosen or nothing to write, no dialog opens.
    if (format.isEmpty() || text.isEmpty())
        return;
    const bool rich = fw::TextEquals(format, QStringLiteral("Rich Text"));
    if (!rich && !fw::TextEquals(format, QStringLiteral("Plain Text")))
        return;
    fw::FileDialogSpec desc;
    desc.suggestedName =
        ReportFiles::SuggestedName(DatabaseMethods::projectID, rich ? QStringLiteral("rtf") : QStringLiteral("txt"));
    desc.filters = {rich ? QStringLiteral("Rich Text (*.rtf)") : QStringLiteral("Text (*.txt)")};
    const QString path = fw::Ui().SaveFile(desc);
    if (path.isEmpty())
        return;
    // A run without a size of its own is at the preview's default size, as the print has it.
    const double defaultPoints = fw::FontForPaper(Preview()->document()->defaultFont()).pointSizeF();
    // Rich text is written from the runs, with defaultPoints for those of size 0. Plain text needs
    // only the characters already gathered for the test above.
    const QString error =
        rich ? ReportFiles::WriteRichText(path, report, defaultPoints) : ReportFiles::WritePlainText(path, text);
    // A file that could not be written must not pass for an export.
    if (!error.isEmpty())
        fw::Ui().MsgBox(QStringLiteral("The report could not be written to \"%1\": %2").arg(path, error));
}

void StandardReportsOutputWindow::BevelButton5_Action() {
    close();
}

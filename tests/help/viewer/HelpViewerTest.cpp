#include "HelpFixture.h"
#include "framework/AppFolder.h"
#include "framework/controls/TreeView.h"
#include "framework/testing/ScriptedUiServices.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmLinkTarget.h"
#include "help/viewer/HelpPictureButton.h"
#include "help/viewer/HelpPictures.h"
#include "help/viewer/HelpPrintService.h"
#include "help/viewer/HelpViewerHost.h"
#include "help/viewer/HelpWindows.h"
#include "help/viewer/QuillmapEngine.h"
#include "help/viewer/QuillmapGlobals.h"
#include "help/viewer/QuillmapViewer.h"
#include "mainwindow/FeatureWindows.h"
#include "ui/menus/MenuBar1.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Answers both print dialogs and sends the job to a PDF file.
class PdfPrintService : public HelpPrintService {
public:
    explicit PdfPrintService(QString file) : m_file(std::move(file)) {}
    bool PageSetup(QPrinter&) override {
        ++setups;
        return true;
    }
    bool PrintDialog(QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_file);
        return true;
    }
    int setups = 0;

private:
    QString m_file;
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::SetApplicationFolder(fx.dir.path());
        RegisterHelpWindows();
    }
    void TearDown() override {
        while (QuillmapViewer* v = HelpViewerHost::OpenViewer()) {
            v->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        fw::SetApplicationFolder(QString());
    }
    QuillmapViewer* openHelp() {
        FeatureWindows::Open(QStringLiteral("Help"));
        return HelpViewerHost::OpenViewer();
    }
    QString current(QuillmapViewer* v) const { return v->History.HistoryFile.value(v->History.HistoryNum); }
    void click(QuillmapViewer* v, const QString& url) {
        auto target = std::make_shared<qmLinkTarget>();
        target->URL = url;
        v->HelpView_LinkClicked(target);
    }

    HelpFixture fx;
    fw::ScopedScriptedUi ui;
};

} // namespace

TEST_F(HelpViewerTest, HelpOpenerShowsTheIntroduction) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Ardvels User Guide");
    EXPECT_EQ(current(v), fx.help() + "/001-Introduction.html");
    EXPECT_EQ(v->currentkind, "HTML");
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 0);
    EXPECT_TRUE(v->BtnContents()->isChecked());
    EXPECT_FALSE(v->StatusWheel()->isVisible());
    ASSERT_NE(v->HelpList()->SelectedNode(), nullptr);
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Intro");
    EXPECT_EQ(v->IndexList()->count(), 3);
    EXPECT_TRUE(ui->messages().isEmpty());
    // A second request reuses the viewer.
    EXPECT_EQ(openHelp(), v);
    EXPECT_EQ(v->History.Upper(), 2);
}

TEST_F(HelpViewerTest, HelpAgainPutsTheMovedViewerBack) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->move(310, 220);
    v->resize(520, 330);
    v->BtnIndex_Action();
    ASSERT_EQ(QuillmapGlobals::QMHelpLeft, 310);
    ASSERT_EQ(openHelp(), v);
    EXPECT_EQ(v->pos(), QPoint(50, 80));
    EXPECT_EQ(v->size(), QSize(700, 400));
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 0);
    EXPECT_TRUE(v->BtnContents()->isChecked());
    EXPECT_FALSE(v->BtnIndex()->isChecked());
}

TEST_F(HelpViewerTest, BrokenHelpFolderClosesTheViewer) {
    const struct {
        const char* file;
        const char* text; // null: remove the file
        const char* message;
    } cases[] = {
        {"Help/qmtoc.xml", nullptr, "Quillmap cannot read the qmtoc.xml file. Please make sure that it is located"},
        {"Help/qmtoc.xml", "<helpbook>",
         "Quillmap cannot read the qmtoc.xml file. Please make sure that it is a valid"},
        {"Help/qmindex.xml", "<<", "Quillmap cannot read the qmindex.xml file. Please make sure that it is a valid"}};
    for (const auto& c : cases) {
        HelpFixture broken;
        fw::SetApplicationFolder(broken.dir.path());
        if (c.text)
            broken.write(c.file, c.text);
        else
            QFile::remove(broken.path(c.file));
        ui->clear();
        EXPECT_EQ(openHelp(), nullptr) << c.file;
        EXPECT_TRUE(ui->lastMessage().startsWith(c.message)) << ui->lastMessage().toStdString();
    }
}

TEST_F(HelpViewerTest, LinksLoadPagesAndHistoryWalks) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    const QString intro = fx.help() + "/001-Introduction.html";
    click(v, "guide/b.html");
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Page B");
    EXPECT_TRUE(HelpPictures::IsSame(v->BtnBack()->Picture(), HelpPictures::Picture("navbackcr")));
    click(v, "../a.html");
    EXPECT_EQ(current(v), fx.help() + "/a.html");
    // Refused or ignored links leave the page as it was.
    for (const char* link : {"../secret.html", "../../secret.html", "#top", "missing.html"}) {
        click(v, link);
        EXPECT_EQ(current(v), fx.help() + "/a.html") << link;
    }
    click(v, "http://example.org/x");
    EXPECT_EQ(ui->requests().last().kind, "OpenUrl");
    v->BtnBack_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnBack_MouseDown();
    EXPECT_EQ(current(v), intro);
    EXPECT_TRUE(HelpPictures::IsSame(v->BtnBack()->Picture(), HelpPictures::Picture("navback")));
    v->BtnNext_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnHome_MouseDown();
    EXPECT_EQ(current(v), fx.help() + "/introduction.html");
    EXPECT_EQ(v->History.HistoryFile.size(), 5);
}

TEST_F(HelpViewerTest, ListsOpenTheirRows) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    v->BtnIndex_Action();
    EXPECT_EQ(v->HelpTabs()->currentIndex(), 1);
    v->IndexList()->setCurrentRow(1);
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    EXPECT_EQ(v->HelpList()->SelectedNode()->Caption(), "Page B");
    // A topic pointing outside the help folder opens nothing.
    v->IndexList()->setCurrentRow(2);
    EXPECT_EQ(current(v), fx.help() + "/guide/b.html");
    v->BtnSearch_Action();
    v->SearchField()->setText("page");
    v->SearchBtn_Action();
    ASSERT_EQ(v->SearchList()->count(), 2);
    v->SearchList()->setCurrentRow(0);
    EXPECT_EQ(current(v), fx.help() + "/a.html");
    v->SearchField()->setText("zzz");
    v->SearchBtn_Action();
    EXPECT_EQ(v->StatusLabel()->text(), "Sorry, No Matches Were Found.");
    v->SearchField()->setText(" ");
    v->SearchBtn_Action();
    EXPECT_EQ(ui->lastMessage(), "Please enter a keyword or phrase that you wish to search for.");
    // The contents list: a chapter opens to its rows, a page row loads.
    v->BtnContents_Action();
    fw::TreeViewNode* guide = v->HelpList()->NodeAt(1);
    ASSERT_NE(guide, nullptr);
    guide->SetExpanded(false);
    guide->SetExpanded(true);
    EXPECT_EQ(v->RowsAdded, 3);
    EXPECT_EQ(v->HelpList()->NodeAt(4)->Caption(), "Page B");
}

TEST_F(HelpViewerTest, TextPagesAndScriptLinks) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    click(v, "notes.txt");
    EXPECT_EQ(v->currentkind, "TEXT");
    click(v, "QMScript:var%20x%20=%20;");
    EXPECT_TRUE(ui->lastMessage().startsWith("JavaScript Compile Error: "));
    ui->clear();
    click(v, "QMScript:if%20(typeof%20XMLHttpRequest%20!==%20'undefined')%20throw%20new%20Error('net');");
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(HelpViewerTest, ScriptLinksSeeTheHelpMenuItem) {
    const MenuBar1 bar;
    MenuBar::SetApplicationBar(&bar);
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    ASSERT_NE(QuillmapGlobals::Quillmap->ScriptObject, nullptr);
    click(v, "QMScript:if%20(Name%20!==%20'HelpOnlineHelp'%20||%20Text%20===%20''%20||%20Count()%20!==%200)%20"
             "throw%20new%20Error(Name);");
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->lastMessage().toStdString();
    click(v, "QMScript:Lookup('HelpOnlineHelp').Text.x.y");
    EXPECT_TRUE(ui->lastMessage().startsWith("JavaScript Runtime Error: ")) << ui->lastMessage().toStdString();
    MenuBar::SetApplicationBar(nullptr);
}

TEST_F(HelpViewerTest, PrintsThePageToPdf) {
    QuillmapViewer* v = openHelp();
    ASSERT_NE(v, nullptr);
    const QString pdf = fx.path("page.pdf");
    auto* service = new PdfPrintService(pdf);
    auto previous = HelpPrintService::Install(std::unique_ptr<HelpPrintService>(service));
    v->BtnPrint_MouseUp();
    v->BtnPrint_MouseUp();
    EXPECT_EQ(service->setups, 1);
    EXPECT_FALSE(v->PrintSettings.isEmpty());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_EQ(v->ScrollView()->value(), 0);
    EXPECT_TRUE(ui->messages().isEmpty());
    HelpPrintService::Install(std::move(previous));
}

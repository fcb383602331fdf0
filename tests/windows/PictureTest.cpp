// Every picture the program names loads, at least as large as its control draws it, so nothing is
// blank and nothing is blown up from a smaller picture.
#include "tests/windows/WindowCatalog.h"

#include "framework/Resources.h"

namespace {

struct Named {
    const char* name;
    int drawn; // the side of the square it is drawn in; 0: drawn at its own size
};

// Button pictures are drawn at 16 pixels beside a caption, larger above one (the replica window's
// 32, the schedule's update buttons 18); the palette's at 28 (its close button 14); the toolbar's
// at 32; tree nodes at 16; backdrops and the status bar's tile at their own size.
const Named kPictures[] = {
    // palette
    {"Logout16", 14}, {"Security1", 28}, {"CalendarEdit", 28}, {"TaskNew", 28}, {"User2Configuration", 28},
    {"FolderNetworkRefresh", 28}, {"SaveAdd", 28}, {"EmailNew", 28}, {"OpenWeb", 28},
    // project chooser, wizard, about box, splash
    {"SymbolAdd24", 16}, {"SymbolDelete24", 16}, {"Logout", 16}, {"Open1", 16}, {"WizardScreen1", 0},
    {"WizardScreen2", 0}, {"WizardScreen3", 0}, {"avmagglass", 0}, {"ArdvelsSplash6", 0},
    // main window: toolbar, task tree, sign-off, status bar
    {"SymbolDelete2", 32}, {"SymbolAdd2", 32}, {"SymbolCheck2", 32}, {"ClipboardAdd", 32}, {"Document2Edit2", 32},
    {"SymbolError3", 32}, {"FontSize", 32}, {"BoldFont", 32}, {"ItalicFont", 32}, {"UnderlineFont", 32},
    {"colorpalette", 32}, {"Copy", 32}, {"Cut", 32}, {"Paste", 32}, {"BarChart3", 32}, {"PieChart", 32},
    {"GlobalSettings", 32}, {"HelpContents", 32}, {"Tools", 32}, {"Folder", 16}, {"DocumentIcon", 16},
    {"dot1a", 16}, {"dot3a", 16}, {"dot4a", 16}, {"statusbarbackground", 0},
    // findings, notes, attachments
    {"FloppyDriveRefresh", 16},
    // users and assignments
    {"UserAdd", 16}, {"UserEdit2", 16}, {"UserDelete", 16}, {"FileDocumentsNew", 16}, {"FileDocumentsDelete", 16},
    // schedule
    {"SymbolBack", 16}, {"SymbolForward", 16}, {"Calendar1Week", 16}, {"Calendar7Week", 16}, {"Calendar31Day", 16},
    {"FloppyDriveRefresh24", 18},
    // reports
    {"DisplayInformation", 16}, {"Folder2Forward", 16}, {"PrinterLaser", 16},
    // replicas
    {"Folder2NetworkNew1", 32}, {"Folder2NetworkSearch1", 32},
    // the toolbar control's own
    {"TBChevron", 0}, {"TBBaseAquaSkin", 0}, {"TBUnknowIcon", 0},
};

void PrintTo(const Named& p, std::ostream* os) {
    *os << p.name;
}

class Pictures : public ::testing::TestWithParam<Named> {
protected:
    static void SetUpTestSuite() { InitAllPictures(); }
};

TEST_P(Pictures, LoadsAtLeastAsLargeAsDrawn) {
    const Named& p = GetParam();
    const QPixmap picture = fw::Picture(QLatin1String(p.name));
    ASSERT_FALSE(picture.isNull()) << p.name;
    EXPECT_GE(picture.width(), p.drawn) << p.name;
    EXPECT_GE(picture.height(), p.drawn) << p.name;
    if (p.drawn > 0) {
        EXPECT_EQ(picture.width(), picture.height()) << p.name << " is drawn into a square";
    }
}

INSTANTIATE_TEST_SUITE_P(Named, Pictures, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

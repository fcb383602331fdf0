// A help page's mark-up: parsed by the page canvas and laid out at a few widths, as the help viewer
// shows it in a narrow, a usual and a wide window. Text is measured by rule, so that the layout is
// what runs; one input in 64 is drawn with the real fonts instead, in the usual window.
#include "fuzz/FuzzSupport.h"
#include "help/render/qmCanvas.h"
#include "help/render/qmGraphics.h"
#include "help/render/qmScratchGraphics.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <memory>

namespace {

// Every character as wide as half the text size; draws nothing.
class RuleGraphics : public qmMeasuringGraphics {
public:
    int StringWidth(const QString& s) override { return int(s.size()) * size() / 2; }
    int TextHeight() override { return size() + 4; }
    int TextAscent() override { return size(); }

private:
    int size() const { return TextSize > 0 ? TextSize : 12; }
};

qmCanvas* canvas = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    // A help folder with one picture, so that pages can show it at the sizes they ask for.
    const QString folder = fuzz::ScratchPath(QStringLiteral("help"));
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    if (!QDir().mkpath(folder) || !picture.save(folder + QStringLiteral("/p.png")))
        fuzz::Fail("cannot make the help folder", folder);
    canvas = new qmCanvas;
    canvas->mHelpFolder = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString html = QString::fromUtf8(fuzz::Bytes(data, size));
    const bool realFonts = size % 64 == 0;
    std::unique_ptr<qmGraphics> previous;
    if (!realFonts)
        previous = qmScratchGraphics::Install(std::make_unique<RuleGraphics>());
    canvas->SetHTML(html);
    for (int width : {90, 420, 1100}) {
        // Real fonts cost a hundred times the rule under the sanitizers: one width shows their code.
        if (realFonts && width != 420)
            continue;
        canvas->resize(width, 240);
        canvas->mCurScrollPosition = width == 420 ? 120 : 0;
        if (realFonts) {
            canvas->Update();
        } else {
            RuleGraphics g;
            canvas->Render(g);
        }
        canvas->FindPageItem(width / 2, 60);
    }
    if (!realFonts)
        qmScratchGraphics::Install(std::move(previous));
    // The page goes with its input: libFuzzer runs an input again, and then looks for leaks, whenever
    // it leaves more blocks than it found.
    canvas->Reset();
    // Qt trims its font cache from a timer, as the viewer's event loop would let it.
    QCoreApplication::processEvents();
    return 0;
}

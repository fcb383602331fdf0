// The styled-text XML of a work paper's texts: read, shown in an editor's document, taken back and
// written again, as opening and saving a work paper does.
#include "app/store/AVMethods.h"
#include "app/store/StyledTextDocument.h"
#include "fuzz/FuzzSupport.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    StyledText sample;
    sample.AppendStyleRun({QStringLiteral("Count the till"), QStringLiteral("DejaVu Sans"), 12, true});
    sample.AppendStyleRun(
        {QStringLiteral(" & note <every> difference\n"), QString(), 0, false, true, true, {204, 0, 51}});
    fuzz::OfferSeed(QStringLiteral("seed.txt"), AVMethods::SaveStyledText(sample).toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    const std::optional<StyledText> styled = AVMethods::LoadStyledText(text);
    if (!styled)
        return 0;
    QTextDocument document;
    StyledTextDocument::ToDocument(*styled, document);
    // Laid out as the work paper editor lays it out to show it.
    document.setTextWidth(480);
    document.size();
    const StyledText edited = StyledTextDocument::FromDocument(document);
    const QString saved = AVMethods::SaveStyledText(edited);
    // A saved text opened and saved again does not change.
    const std::optional<StyledText> again = AVMethods::LoadStyledText(saved);
    if (!again || AVMethods::SaveStyledText(*again) != saved)
        fuzz::Fail("a saved styled text does not read back as written:", saved.left(400));
    return 0;
}

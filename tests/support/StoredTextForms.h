#pragma once
#include "app/store/AVMethods.h"
#include "bench/store/ProjectGenerator.h"

#include <QString>
#include <ostream>
#include <vector>

// Work-paper texts as other writers store them: the benchmarks' project generator, another
// program's XML shape, the older plain form, and texts whose characters take care. Each shows
// alike however often it is loaded and stored again. The generator's source is built into the test.
struct StoredTextForm {
    const char* name;
    QString text; // as a loaded work paper holds it
};

inline void PrintTo(const StoredTextForm& form, std::ostream* os) {
    *os << form.name;
}

inline StyleRun StoredFormRun(const QString& text, const QString& font, int size, bool bold = false,
                              RunColor color = {}) {
    StyleRun r;
    r.Text = text;
    r.Font = font;
    r.Size = size;
    r.Bold = bold;
    r.TextColor = color;
    return r;
}

inline QString StoredFormXml(const QList<StyleRun>& runs) {
    StyledText t;
    for (const StyleRun& r : runs)
        t.AppendStyleRun(r);
    return AVMethods::SaveStyledText(t);
}

inline std::vector<StoredTextForm> StoredTextForms() {
    return {
        {"BenchGenerator", ProjectGenerator::StyledTextXml(11, ProjectGenerator::RealisticTextBytes(11))},
        // Declaration of its own, white space between the elements, escaped text, split runs of one
        // style, an empty run, a line end at the start of a run of another size.
        {"OtherProgramShape",
         QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<styledText>\r\n"
                        "  <styleRun size=\"12\" font=\"Arial\">Scope &amp; approach\r\nsecond line </styleRun>\r\n"
                        "  <styleRun size=\"12\" font=\"Arial\"><![CDATA[continues]]></styleRun>\r\n"
                        "  <styleRun bold=\"true\" size=\"12\" font=\"Arial\"></styleRun>\r\n"
                        "  <styleRun size=\"0\" font=\"Arial\" r=\"0\" g=\"0\" b=\"0\">\r\ntail</styleRun>\r\n"
                        "</styledText>")},
        {"Plain", QStringLiteral("Plain work step\r\nwritten by the older program")},
        {"PlainTrailingNewline", QStringLiteral("Plain text that ends a line\n")},
        {"StyledTrailingNewline",
         StoredFormXml({StoredFormRun(QStringLiteral("Ends with a line end\r\n"), QStringLiteral("Times"), 12)})},
        {"Japanese",
         StoredFormXml({StoredFormRun(QStringLiteral("監査手順：\r\n"), QStringLiteral("IPAexGothic"), 14, true),
                        StoredFormRun(QStringLiteral("統制環境を確認し、承認の記録を抽出する。"),
                                      QStringLiteral("IPAexGothic"), 12)})},
        {"BeyondBmp", StoredFormXml({StoredFormRun(QStringLiteral("\U00020BB7野家 \U0001F600\r"), QString(), 0),
                                     StoredFormRun(QStringLiteral("\U0001D11E notes"), QStringLiteral("Helvetica"), 11,
                                                   false, {0, 0, 200})})},
    };
}

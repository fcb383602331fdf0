// The help folder's contents file "qmtoc.xml" and index file "qmindex.xml": read, every chapter
// opened as the contents list does, a page's chain looked up and a search run.
#include "fuzz/FuzzSupport.h"
#include "help/viewer/HelpContents.h"
#include "help/viewer/HelpIndex.h"

namespace {

// Opens chapters as a person unfolding the list would; a few levels and rows are enough.
void unfold(const HelpContents& contents, const QList<HelpRow>& rows, int depth, int& budget) {
    for (const HelpRow& row : rows) {
        if (--budget < 0 || depth > 8)
            return;
        if (const auto children = contents.Children(row.path))
            unfold(contents, *children, depth + 1, budget);
        if (!row.source.isEmpty())
            contents.ChainFor(row.source);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz::StartApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString file = fuzz::ScratchPath(QStringLiteral("help.xml"));
    if (!fuzz::WriteFile(file, fuzz::Bytes(data, size)))
        fuzz::Fail("cannot write", file);

    HelpContents contents;
    if (contents.Load(file) == HelpXmlFile::Status::Ok) {
        int budget = 200;
        unfold(contents, contents.TopLevel(), 0, budget);
        contents.Children(QStringLiteral("helpbook/chapter[1]/page[2]"));
        contents.Search(QStringLiteral("a"));
    }
    HelpIndex index;
    if (index.Load(file) == HelpXmlFile::Status::Ok) {
        QStringList captions;
        for (const HelpRow& row : index.Topics())
            captions << row.text;
        HelpIndex::FirstPrefixRow(captions, QStringLiteral("b"));
    }
    return 0;
}

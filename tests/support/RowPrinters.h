#pragma once
// How a failed check shows the program's own rows: by their fields, not by their bytes. Seen by
// every test program, as QtPrinters.h is.
#include "app/store/Ardvel.h"
#include "app/store/StyledText.h"
#include "mainwindow/tasks/SignOffRules.h"
#include "projects/StarterTaskTree.h"
#include "tests/support/QtPrinters.h"

#include <ostream>

inline void PrintTo(const RunColor& c, std::ostream* os) {
    *os << "rgb(" << c.red << ", " << c.green << ", " << c.blue << ')';
}

inline void PrintTo(const StyleRun& r, std::ostream* os) {
    PrintTo(r.Text, os);
    *os << " in ";
    PrintTo(r.Font, os);
    *os << ' ' << r.Size << (r.Bold ? " bold" : "") << (r.Italic ? " italic" : "") << (r.Underline ? " underline" : "")
        << ' ';
    PrintTo(r.TextColor, os);
}

inline void PrintTo(const StyledText& t, std::ostream* os) {
    *os << '{';
    for (int i = 0; i < t.StyleRunCount(); ++i) {
        *os << (i ? "; " : "");
        PrintTo(t.StyleRunAt(i), os);
    }
    *os << '}';
}

inline void PrintTo(const StarterTask& t, std::ostream* os) {
    PrintTo(t.reference, os);
    *os << " at depth " << t.depth << ' ';
    PrintTo(t.name, os);
}

inline void PrintTo(const SignOffRules::Decision& d, std::ostream* os) {
    using Action = SignOffRules::Decision::Action;
    switch (d.action) {
    case Action::Nothing:
        *os << "nothing";
        return;
    case Action::Message:
        *os << "message ";
        PrintTo(d.message, os);
        return;
    case Action::Sign:
        *os << "sign as ";
        PrintTo(d.signer, os);
        return;
    }
}

// A task row by what names it; its texts are enciphered or styled and say little in a log.
inline void PrintTo(const Ardvel& a, std::ostream* os) {
    *os << "task ";
    PrintTo(a.avReference, os);
    *os << ' ';
    PrintTo(a.avName, os);
    *os << " at depth " << a.avDepth << ", ID ";
    PrintTo(a.avTaskID, os);
}

// Laying out a help page as the viewer does (parse, then one redraw of the page canvas) along each
// dimension a page can grow in, from 1 KB to 64 KB. Flat time per KB is linear layout.
#include "help/render/qmCanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

const QString kSentence = QStringLiteral("Choose a task in the tree and type its work steps in the editors. ");

// Text of about `bytes` characters, in sentences.
QString words(int bytes) {
    QString out;
    while (out.size() < bytes)
        out += kSentence;
    return out.left(bytes);
}

// Repeats unit, made from its index, until the page reaches `bytes`.
QString repeated(int bytes, const QString& open, const std::function<QString(int)>& unit, const QString& close) {
    QString page = open;
    for (int i = 0; page.size() + close.size() < bytes; ++i)
        page += unit(i);
    return page + close;
}

QString nested(int depth, int bytes) {
    QString open, close;
    for (int d = 0; d < depth; ++d) {
        open += QStringLiteral("<table border=1 cellpadding=2><tr><td>level %1</td><td>").arg(d);
        close.prepend(QStringLiteral("</td></tr></table>"));
    }
    return open + words(std::max(16, bytes - int(open.size() + close.size()))) + close;
}

struct Dimension {
    QString name;
    std::function<QString(int bytes)> page;
};

std::vector<Dimension> dimensions() {
    std::vector<Dimension> out{
        {QStringLiteral("long-paragraph"),
         [](int b) { return QStringLiteral("<p>") + words(b - 7) + QStringLiteral("</p>"); }},
        {QStringLiteral("many-paragraphs"),
         [](int b) {
             return repeated(
                 b, QString(), [](int) { return QStringLiteral("<p>") + kSentence + QStringLiteral("</p>"); },
                 QString());
         }},
        {QStringLiteral("wide-table"),
         [](int b) {
             return repeated(
                 b, QStringLiteral("<table border=1><tr>"),
                 [](int i) { return QStringLiteral("<td>cell %1 text</td>").arg(i); }, QStringLiteral("</tr></table>"));
         }},
        {QStringLiteral("many-rows"),
         [](int b) {
             return repeated(
                 b, QStringLiteral("<table border=1>"),
                 [](int i) {
                     return QStringLiteral("<tr><td>%1</td><td>Work step</td><td>%2</td></tr>").arg(i).arg(kSentence);
                 },
                 QStringLiteral("</table>"));
         }},
    };
    for (int depth = 2; depth <= 8; ++depth)
        out.push_back({QStringLiteral("nested-%1").arg(depth), [depth](int b) { return nested(depth, b); }});
    out.push_back({QStringLiteral("no-spaces"), [](int b) {
                       return QStringLiteral("<p>") + QString(b - 7, QLatin1Char('x')) + QStringLiteral("</p>");
                   }});
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A size whose layout would take longer than this is not started: the one before took a quarter.
    const double budgetMs = qEnvironmentVariableIntValue("ARDVELS_BENCH_HELP_BUDGET_MS") > 0
                                ? qEnvironmentVariableIntValue("ARDVELS_BENCH_HELP_BUDGET_MS")
                                : 60000;
    qmCanvas canvas;
    canvas.resize(440, 320); // the viewer's page pane
    canvas.mSizeNormal = 12;
    canvas.mSizeSmall = 10;
    canvas.mSizeH3 = 14;
    canvas.mSizeH2 = 18;
    canvas.mSizeH1 = 24;
    // The first layout loads the fonts; no dimension should pay for that.
    canvas.SetHTML(dimensions().front().page(1024));
    canvas.Update();
    // ARDVELS_BENCH_HELP_FILE lays out one page from a file at a narrow, a usual and a wide width.
    if (const QString file = qEnvironmentVariable("ARDVELS_BENCH_HELP_FILE"); !file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QString page = QString::fromUtf8(f.readAll());
        for (int width : {90, 420, 1100}) {
            canvas.resize(width, 240);
            QElapsedTimer t;
            t.start();
            canvas.SetHTML(page);
            canvas.Update();
            std::printf("help-file: %d px: %.1f ms\n", width, double(t.nsecsElapsed()) / 1e6);
        }
        return 0;
    }
    // ARDVELS_BENCH_HELP_ONLY names the dimensions to run (say "nested-7"), to profile one.
    const QStringList only = qEnvironmentVariable("ARDVELS_BENCH_HELP_ONLY").split(u',', Qt::SkipEmptyParts);
    for (const Dimension& d : dimensions()) {
        if (!only.isEmpty() && !only.contains(d.name))
            continue;
        double last = 0;
        for (int kb = 1; kb <= 64; kb *= 2) {
            if (last * 4 > budgetMs) {
                std::printf("help-layout: %s %d KB: skipped (%d KB took %.0f ms)\n", qPrintable(d.name), kb, kb / 2,
                            last);
                continue;
            }
            const QString page = d.page(kb * 1024);
            // The best of three: on a shared machine a single layout of a few milliseconds is mostly
            // what else ran.
            last = 1e300;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer t;
                t.start();
                canvas.SetHTML(page);
                canvas.Update();
                last = std::min(last, double(t.nsecsElapsed()) / 1e6);
            }
            std::printf("help-layout: %s %d KB: %.1f ms\n", qPrintable(d.name), kb, last);
            std::fflush(stdout);
        }
    }
    return 0;
}

#pragma once
#include <QList>
#include <QString>

// A colour of three 8-bit components.
struct RunColor {
    int red = 0, green = 0, blue = 0;
    bool IsBlack() const { return red == 0 && green == 0 && blue == 0; }
    friend bool operator==(const RunColor&, const RunColor&) = default;
};

// One run of equal style. Size 0 stands for the editor's default size.
struct StyleRun {
    QString Text;
    QString Font;
    int Size = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    RunColor TextColor;

    bool SameStyle(const StyleRun& o) const {
        return Font == o.Font && Size == o.Size && Bold == o.Bold && Italic == o.Italic && Underline == o.Underline &&
               TextColor == o.TextColor;
    }
    friend bool operator==(const StyleRun&, const StyleRun&) = default;
};

// A text divided into runs of equal style, independent of any editor.
class StyledText {
public:
    int StyleRunCount() const { return int(m_runs.size()); }
    const StyleRun& StyleRunAt(int i) const { return m_runs.at(i); }
    void AppendStyleRun(const StyleRun& run) { m_runs.append(run); }
    const QList<StyleRun>& Runs() const { return m_runs; }
    QString Text() const;

    friend bool operator==(const StyledText&, const StyledText&) = default;

private:
    QList<StyleRun> m_runs;
};

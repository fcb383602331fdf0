#pragma once
#include "app/store/StyledText.h"

#include <QString>
#include <functional>
#include <optional>

// The report preview's styled text as a run list, with the behaviour of a styled edit field that
// the report builders count on: replacing the whole text keeps the style found at its start,
// appended text takes the style of the character before it, and a style range that reaches past
// the end sets the style of the text appended next.
class ReportPreview {
public:
    using StyleChange = std::function<void(StyleRun&)>;

    ReportPreview() = default;
    explicit ReportPreview(const StyledText& content);

    QString Text() const;
    int Length() const;
    StyledText Content() const;

    // Replaces the whole content by one run of the style at the start of the old content.
    void SetText(const QString& text);
    void AppendText(const QString& text);
    // Appends a run with its own style.
    void AppendRun(const StyleRun& run);
    // Changes the style of the range [start, start + length); the part past the end changes the
    // style of the next appended text.
    void ApplyStyle(int start, int length, const StyleChange& change);

private:
    StyleRun styleAtEnd() const;
    void appendStyled(const StyleRun& style, const QString& text);
    // Splits the run that holds position inside it; the index of the run that starts there.
    int splitAt(int position);

    QList<StyleRun> m_runs;
    int m_length = 0; // of all runs' texts
    std::optional<StyleRun> m_pending;
    StyleRun m_emptyStyle; // the style left when the content was replaced by nothing
};

/*
 * Keeps styled text as a list of runs, with m_length as the running sum of their text sizes. New
 * text goes in through appendStyled, which extends the last run when the styles match. For
 * AppendText, styleAtEnd picks the pending style that ApplyStyle left past the end, else the last
 * run's, else m_emptyStyle. Appending or replacing text drops the pending style.
 */
#include "reports/ReportPreview.h"

#include <algorithm>

ReportPreview::ReportPreview(const StyledText& content) {
    for (const StyleRun& run : content.Runs())
        if (!run.Text.isEmpty())
            appendStyled(run, run.Text);
}

QString ReportPreview::Text() const {
    QString out;
    for (const StyleRun& run : m_runs)
        out += run.Text;
    return out;
}

int ReportPreview::Length() const {
    return m_length;
}

StyledText ReportPreview::Content() const {
    StyledText out;
    for (const StyleRun& run : m_runs)
        out.AppendStyleRun(run);
    return out;
}

void ReportPreview::SetText(const QString& text) {
    // An empty field keeps its own style: a style range on nothing leaves it as it was.
    StyleRun style = m_runs.isEmpty() ? m_emptyStyle : m_runs.first();
    style.Text.clear();
    m_runs.clear();
    m_length = 0;
    m_pending.reset();
    m_emptyStyle = style;
    if (!text.isEmpty())
        appendStyled(style, text);
}

void ReportPreview::AppendText(const QString& text) {
    const StyleRun style = styleAtEnd();
    // Even an empty append uses up the pending style.
    m_pending.reset();
    if (!text.isEmpty())
        appendStyled(style, text);
}

void ReportPreview::AppendRun(const StyleRun& run) {
    m_pending.reset();
    if (!run.Text.isEmpty())
        appendStyled(run, run.Text);
}

void ReportPreview::ApplyStyle(int start, int length, const StyleChange& change) {
    start = std::max(start, 0);
    if (length <= 0)
        return;
    const int n = Length();
    const int end = start + length;
    // With 10 characters, start 8 and length 5 restyle characters 8 and 9 and leave a pending
    // style; a second such call before an append builds on that one.
    if (end > n) {
        StyleRun next = styleAtEnd();
        change(next);
        next.Text.clear();
        m_pending = next;
    }
    if (start >= n)
        return;
    // Reports style what they have just appended, so the work stays at the end of the runs.
    const int first = splitAt(start);
    // Taken after the split at start, because that split may insert a run and shift the later
    // indices.
    const int last = splitAt(std::min(end, n));
    for (int i = first; i < last; ++i)
        change(m_runs[i]);
    // Neighbours that now share a style become one run again; the others never shared one.
    for (int i = std::min(last, int(m_runs.size()) - 1); i > std::max(first - 1, 0); --i) {
        // Going backwards, a removal leaves the indices still to visit unchanged.
        if (m_runs[i - 1].SameStyle(m_runs[i])) {
            m_runs[i - 1].Text += m_runs[i].Text;
            m_runs.removeAt(i);
        }
    }
}

StyleRun ReportPreview::styleAtEnd() const {
    if (m_pending)
        return *m_pending;
    StyleRun style = m_runs.isEmpty() ? m_emptyStyle : m_runs.last();
    style.Text.clear();
    return style;
}

void ReportPreview::appendStyled(const StyleRun& style, const QString& text) {
    m_length += int(text.size());
    if (!m_runs.isEmpty() && m_runs.last().SameStyle(style)) {
        m_runs.last().Text += text;
        return;
    }
    StyleRun run = style;
    run.Text = text;
    m_runs.append(run);
}

// Searches from the end: with runs "abcd" and "ef", position 3 cuts the first into "abc" and "d"
// and returns 1, while position 4 is already a boundary and returns 1 without a cut.
int ReportPreview::splitAt(int position) {
    int pos = m_length;
    for (int i = int(m_runs.size()) - 1; i >= 0; --i) {
        if (position >= pos)
            return i + 1;
        pos -= int(m_runs[i].Text.size());
        if (position > pos) {
            StyleRun tail = m_runs[i];
            tail.Text = m_runs[i].Text.mid(position - pos);
            m_runs[i].Text.truncate(position - pos);
            m_runs.insert(i + 1, tail);
            return i + 1;
        }
    }
    return 0;
}

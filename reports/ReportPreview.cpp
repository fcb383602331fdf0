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
    int n = 0;
    for (const StyleRun& run : m_runs)
        n += int(run.Text.size());
    return n;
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
    m_pending.reset();
    m_emptyStyle = style;
    if (!text.isEmpty())
        appendStyled(style, text);
}

void ReportPreview::AppendText(const QString& text) {
    const StyleRun style = styleAtEnd();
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
    if (end > n) {
        StyleRun next = styleAtEnd();
        change(next);
        next.Text.clear();
        m_pending = next;
    }
    if (start >= n)
        return;
    splitAt(start);
    splitAt(std::min(end, n));
    int pos = 0;
    for (StyleRun& run : m_runs) {
        const int len = int(run.Text.size());
        if (pos >= start && pos + len <= end)
            change(run);
        pos += len;
    }
    // Neighbours that now share a style become one run again.
    QList<StyleRun> joined;
    for (const StyleRun& run : std::as_const(m_runs)) {
        if (!joined.isEmpty() && joined.last().SameStyle(run))
            joined.last().Text += run.Text;
        else
            joined.append(run);
    }
    m_runs = joined;
}

StyleRun ReportPreview::styleAtEnd() const {
    if (m_pending)
        return *m_pending;
    StyleRun style = m_runs.isEmpty() ? m_emptyStyle : m_runs.last();
    style.Text.clear();
    return style;
}

void ReportPreview::appendStyled(const StyleRun& style, const QString& text) {
    if (!m_runs.isEmpty() && m_runs.last().SameStyle(style)) {
        m_runs.last().Text += text;
        return;
    }
    StyleRun run = style;
    run.Text = text;
    m_runs.append(run);
}

void ReportPreview::splitAt(int position) {
    int pos = 0;
    for (int i = 0; i < m_runs.size(); ++i) {
        const int len = int(m_runs[i].Text.size());
        if (position > pos && position < pos + len) {
            StyleRun tail = m_runs[i];
            tail.Text = m_runs[i].Text.mid(position - pos);
            m_runs[i].Text.truncate(position - pos);
            m_runs.insert(i + 1, tail);
            return;
        }
        pos += len;
    }
}

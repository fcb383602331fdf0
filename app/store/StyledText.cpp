/*
 * Joins the runs' texts in order with no separator; no runs give an empty text.
 */
#include "app/store/StyledText.h"

QString StyledText::Text() const {
    QString out;
    for (const StyleRun& r : m_runs)
        out += r.Text;
    return out;
}

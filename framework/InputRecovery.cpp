/*
 * Passes typed input to one keeper function shared by the program, and collects that input from a
 * form. TypedTexts() sorts the visible labels from the filled-in fields, puts the fields in
 * reading order and finds each one's caption by position alone, so no link between label and field
 * is needed.
 */
#include "framework/InputRecovery.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace InputRecovery {
namespace {

Keeper& keeper() {
    static Keeper k;
    return k;
}

struct Placed {
    QRect rect; // in the form's coordinates: a field may sit inside a frame
    QString text;
};

QRect placeIn(const QWidget& form, const QWidget* w) {
    return {w->mapTo(&form, QPoint(0, 0)), w->size()};
}

// The caption a person reads for a field: the nearest label starting left of it on its line (a label's
// box often reaches under the field), else one just above it.
QString captionOf(const QRect& field, const std::vector<Placed>& labels) {
    const Placed* best = nullptr;
    int bestDistance = 0;
    for (const Placed& label : labels) {
        const QRect& r = label.rect;
        const int middle = r.center().y();
        // Stays -1 for a label that is neither beside nor above the field. For a field at left 120
        // and top 50, a label on its line starting at 10 scores 110, while one above it ending at
        // 45 scores 1005, so the label beside it wins.
        int distance = -1;
        if (r.left() < field.left() && middle >= field.top() - 4 && middle <= field.bottom() + 4)
            distance = field.left() - r.left();
        else if (r.bottom() <= field.top() + 4 && field.top() - r.bottom() < 30 && r.left() < field.right() &&
                 r.right() > field.left())
            distance = 1000 + field.top() - r.bottom();
        // On equal distances the label found first stays.
        if (distance >= 0 && (!best || distance < bestDistance)) {
            best = &label;
            bestDistance = distance;
        }
    }
    QString caption = best ? best->text.simplified() : QString();
    // TypedTexts() adds a colon of its own after the caption.
    while (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption;
}

} // namespace

void SetKeeper(Keeper k) {
    keeper() = std::move(k);
}

bool HasKeeper() {
    return static_cast<bool>(keeper());
}

bool Keep(const RecoveredInput& input) {
    return keeper() && keeper()(input);
}

QString TypedTexts(const QWidget& form) {
    std::vector<Placed> labels, fields;
    for (const QWidget* w : form.findChildren<QWidget*>()) {
        // The form must be a top-level window, or every child fails the second test and the result
        // is empty. That test also drops child dialogs. isHidden() looks at the widget itself, so
        // fields still count after the form around them was hidden.
        if (w->isHidden() || w->window() != &form)
            continue;
        QString text;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->text().isEmpty() && label->pixmap().isNull())
                labels.push_back({placeIn(form, w), label->text()});
            continue;
        }
        // Editable combo boxes and spin boxes are caught here too, through the line edit inside
        // them.
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
            // A password stays out of every file.
            if (line->echoMode() == QLineEdit::Normal && !line->isReadOnly())
                text = line->text();
        } else if (const auto* area = qobject_cast<const QTextEdit*>(w)) {
            if (!area->isReadOnly())
                text = area->toPlainText();
        } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
            if (!plain->isReadOnly())
                text = plain->toPlainText();
        }
        // Empty, read-only and password fields all arrive here without text and leave no entry,
        // not even a caption.
        if (!text.isEmpty())
            fields.push_back({placeIn(form, w), text});
    }
    // Top edge first, then left: fields at (200, 10) and (20, 10) come out as 20, 200. A field
    // even one pixel higher goes first.
    std::stable_sort(fields.begin(), fields.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    QStringList parts;
    for (const Placed& f : fields) {
        const QString caption = captionOf(f.rect, labels);
        // A field without a caption gives its bare text.
        parts << (caption.isEmpty() ? f.text : caption + QStringLiteral(":\n") + f.text);
    }
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace InputRecovery

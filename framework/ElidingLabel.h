#pragma once
#include <QLabel>

namespace fw {

// A one-line static text filled in at run time. When the text is wider than the box it is drawn with
// its middle left out, and its tooltip shows it whole. text() stays what was set, so code that reads
// the label back gets the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text, QWidget* parent = nullptr);

    // The text as drawn in the box's present width.
    QString ShownText() const;
    bool IsElided() const { return ShownText() != text(); }

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    QRect textRect() const;
};

} // namespace fw

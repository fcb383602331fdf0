#pragma once
#include <QObject>
#include <QPointer>

class ArdvelsWindow;
class QMimeData;
class QTreeWidget;

// The side lists of the shown task: a file dropped on lbAttachments is stored with the selected
// task, a double-click on a listed attachment opens its temporary copy, and double-clicks on the
// findings and notes lists open the finding form and the note listing through FeatureWindows.
class SideListHandlers : public QObject {
    Q_OBJECT
public:
    explicit SideListHandlers(ArdvelsWindow& window);
    ~SideListHandlers() override;

    // The first file a drag carries, or empty when it carries none.
    static QString FirstFile(const QMimeData* data);

    void lbAttachments_Open();
    void lbAttachments_DropObject(const QString& filePath);
    void lbAttachments_DoubleClick();
    void lbFindings_DoubleClick();
    void lbNotes_DoubleClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    ArdvelsWindow& m_w;
    QPointer<QTreeWidget> m_notes, m_attachments, m_findings;
};

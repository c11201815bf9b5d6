#pragma once

#include "app/HelpTopics.h"
#include "export/ui/ArchiveGrid.h"
#include "export/Spreadsheet.h"

#include <QDialog>
#include <functional>

class QLabel;
class StatusLine;

// What both export windows share: the whole archive in a grid, and the
// export of the grid to a spreadsheet file in the program folder.
class ExportWindow : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString caption;
        QString archiveFile;
        int recordSize;
        // The texts of grid columns 1 on for one record.
        std::function<QStringList(const QByteArray &record)> rowOf;
        QList<GridColumn> gridColumns;
        QString exportFile;
        QString sheetName;
        QList<Spreadsheet::Column> fileColumns;
        HelpTopic help;
    };

    QLabel *panInfo = nullptr;
    ArchiveGrid *grdRecords = nullptr;
    ArchiveGridModel *model() const { return m_model; }
    // Full path of the exported file.
    QString exportPath() const;

public slots:
    // Fills the grid from the archive; called once, when first shown.
    void FormShow();
    void cmdEsportaClick();
    // Brings cards in from a CSV or spreadsheet file.
    void cmdImportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();

protected:
    ExportWindow(Setup setup, QWidget *parent);
    void showEvent(QShowEvent *event) override;

private:
    Setup m_setup;
    ArchiveGridModel *m_model = nullptr;
    StatusLine *m_statusLine = nullptr;
    bool m_filled = false;
};

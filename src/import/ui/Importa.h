#pragma once

#include "import/ImportCheck.h"
#include "import/ImportFields.h"
#include "import/ImportRun.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The import of a file into one archive: the first rows of the file with a
// combo above each column to match it to a field of the card (or leave it
// out), then the check of every row, the summary with a choice for each
// kind of problem, and the writing with a progress bar.
class TfrmImporta : public QDialog {
    Q_OBJECT
public:
    TfrmImporta(ImportFields::Archive archive, QWidget *parent);

    // The whole command: asks for the file, shows this window over it.
    // True when cards were written.
    static bool run(ImportFields::Archive archive, QWidget *parent);

    // Reads the first rows of the file and matches the columns (the last
    // mapping of the same layout, or the headings); false, with a message
    // shown, when the file cannot be read.
    bool load(const QString &path);

    ImportFields::Mapping mapping() const;
    bool written() const { return m_written; }

    QTableWidget *grdAnteprima = nullptr;
    QCheckBox *chkIntestazioni = nullptr;
    QList<QComboBox *> cboColonne;
    QLabel *lblFile = nullptr;
    QPushButton *btnImporta = nullptr;
    QPushButton *btnGuida = nullptr;
    QPushButton *btnAnnulla = nullptr;

    // How many rows the preview shows.
    static constexpr int PreviewRows = 20;

public slots:
    void btnImportaClick();
    void btnGuidaClick();

private:
    void fillPreview();

    ImportFields::Archive m_archive;
    QString m_path;
    QList<QStringList> m_rows;
    QString m_layoutKey;
    bool m_written = false;
};

// The summary before writing: what will be added, updated and left out, and
// for each kind of problem found a combo with its choices.
class TfrmRiepilogoImport : public QDialog {
    Q_OBJECT
public:
    TfrmRiepilogoImport(const ImportRun::Plan &plan, QWidget *parent);

    ImportCheck::Choices choices() const { return m_choices; }
    // The combo of a kind of problem; null when the file shows none.
    QComboBox *choiceFor(ImportCheck::Problem problem) const;

    QLabel *lblRiepilogo = nullptr;
    QPushButton *btnImporta = nullptr;
    QPushButton *btnAnnulla = nullptr;

private:
    void update();

    const ImportRun::Plan &m_plan;
    ImportCheck::Choices m_choices;
    QList<QComboBox *> m_combos;
};

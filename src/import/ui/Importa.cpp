/*
 * Lets the user bring a file into the customer archive or the Registro Incassi. run() asks for the
 * file; load() reads its first rows and guesses the column choices; fillPreview() shows those rows
 * under one combo per column. btnImportaClick() requires a column for the customer's name,
 * remembers the choices and runs ImportRun::check() under a cancellable progress bar.
 * TfrmRiepilogoImport then lets the user pick what to do with each kind of problem found, after
 * which ImportRun::write() runs and the counts are reported. load() keeps only the first rows; the
 * check and write passes are given the file's path.
 */
#include "import/ui/Importa.h"

#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/Theme.h"
#include "app/ProgramFolder.h"
#include "customers/CustomerRecord.h"
#include "import/MappingMemory.h"
#include "import/TableReader.h"
#include "register/RegisterRecord.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

using ImportCheck::Problem;
using ImportFields::Archive;

namespace {

const QString kNoName = QStringLiteral(
    "Attenzione: nessuna colonna \u00E8 abbinata al nome del cliente.\r\n\r\n"
    "Scegliere nella prima riga della tabella la colonna (o le colonne) che contengono il nome.");
const QString kNothing = QStringLiteral("Il file non contiene righe da importare.");
const QString kCancelled = QStringLiteral("Importazione annullata: l'archivio non \u00E8 stato modificato.");

// The reason is the end of a sentence from a reader, as TableReader::error() gives it; it is set
// between a colon and the closing full stop.
QString unreadable(const QString &reason)
{
    return QStringLiteral("Attenzione: il file non si pu\u00F2 importare: ") + reason
        + QStringLiteral(".\r\n\r\nNon \u00E8 stato importato nulla.");
}

QString archiveName(Archive archive)
{
    return archive == Archive::Customers ? QStringLiteral("archivio clienti") : QStringLiteral("Registro Incassi");
}

// A progress bar with Cancel for one pass over the file; the function it
// gives the passes returns false once Cancel is pressed.
class Progress {
public:
    // The range 0 to 1000 matches the per mille the passes report. The dialog appears only after
    // 500 ms, so short passes show nothing. With autoClose and autoReset off, reaching 1000
    // neither hides nor resets the dialog while the pass is still going.
    Progress(QWidget *parent, const QString &label)
        : m_dialog(label, QStringLiteral("Annulla"), 0, 1000, parent)
    {
        m_dialog.setObjectName(QStringLiteral("frmAvanzamento"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(500);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
    }
    ImportRun::Progress function()
    {
        // The function captures this, so it may be called only while the Progress lives; callers
        // keep each Progress in a block around one pass. processEvents() lets the dialog repaint
        // and take the Cancel click while the pass runs on this thread.
        return [this](int permille) {
            m_dialog.setValue(permille);
            QApplication::processEvents();
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

TfrmImporta::TfrmImporta(Archive archive, QWidget *parent)
    : QDialog(parent)
    , m_archive(archive)
{
    setObjectName(QStringLiteral("frmImporta"));
    setWindowTitle(archive == Archive::Customers ? QStringLiteral(" Importa schede nell'archivio clienti")
                                                 : QStringLiteral(" Importa operazioni nel Registro Incassi"));
    resize(1000, 600);

    lblFile = new QLabel;
    lblFile->setObjectName(QStringLiteral("lblFile"));
    auto *explanation = new QLabel(QStringLiteral(
        "Nella prima riga, sopra ogni colonna, scegliere il campo della scheda a cui corrisponde, oppure "
        "\"(non importare)\". Le righe seguenti sono le prime del file."));
    explanation->setWordWrap(true);
    chkIntestazioni = new QCheckBox(QStringLiteral("La prima riga del file contiene le intestazioni delle colonne"));
    chkIntestazioni->setObjectName(QStringLiteral("chkIntestazioni"));
    grdAnteprima = new QTableWidget;
    grdAnteprima->setObjectName(QStringLiteral("grdAnteprima"));
    grdAnteprima->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAnteprima->verticalHeader()->setVisible(false);

    btnImporta = new QPushButton(QStringLiteral("Controlla e importa"));
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnGuida = new QPushButton(QStringLiteral("Guida"));
    btnGuida->setObjectName(QStringLiteral("btnGuida"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    connect(btnImporta, &QPushButton::clicked, this, &TfrmImporta::btnImportaClick);
    connect(btnGuida, &QPushButton::clicked, this, &TfrmImporta::btnGuidaClick);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkIntestazioni, &QCheckBox::toggled, this, &TfrmImporta::fillPreview);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnImporta);
    buttons->addWidget(btnGuida);
    buttons->addWidget(btnAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblFile);
    layout->addWidget(explanation);
    layout->addWidget(chkIntestazioni);
    layout->addWidget(grdAnteprima, 1);
    layout->addLayout(buttons);
    Theme::apply(this, Theme::Look::Export);
}

// An empty path means the file dialog was cancelled. load() shows its own message when the file
// cannot be used. The result is true only after a write has finished.
bool TfrmImporta::run(Archive archive, QWidget *parent)
{
    const QString path = Interaction::current().openFileName(
        parent, QStringLiteral("Scegliere il file da importare"), ProgramFolder::filePath(QString()),
        QStringLiteral("Fogli di calcolo e testi (*.csv *.txt *.xlsx *.ods *.xls);;Tutti i file (*)"));
    if (path.isEmpty())
        return false;
    TfrmImporta window(archive, parent);
    if (!window.load(path))
        return false;
    Interaction::current().showModal(&window);
    return window.written();
}

bool TfrmImporta::load(const QString &path)
{
    QString error;
    auto reader = TableReader::open(path, &error);
    QList<QStringList> rows;
    QStringList row;
    // Reads one row more than PreviewRows, so a preview with the header row taken out still shows
    // PreviewRows rows. The reader is dropped when load() returns.
    while (reader && rows.size() <= PreviewRows && reader->next(row))
        rows.append(row);
    // A read error is reported only when no row came before it; an error met after some rows is
    // left to the check pass. With no error and no rows, the file has nothing to import.
    if (reader && rows.isEmpty())
        error = reader->error();
    if (!reader || !error.isEmpty()) {
        MessageBox::error(this, unreadable(error));
        return false;
    }
    if (rows.isEmpty()) {
        MessageBox::information(this, kNothing);
        return false;
    }
    m_path = path;
    m_rows = rows;
    lblFile->setText(QStringLiteral("File: ") + QDir::toNativeSeparators(path));

    // The choices are guessed from the first row, then replaced by any remembered for the same
    // layout. The key comes from the first row and the header guess, taken before recall() can
    // change the mapping.
    ImportFields::Mapping mapping = ImportFields::recognise(m_archive, rows.first());
    m_layoutKey = ImportFields::layoutKey(m_archive, rows.first(), mapping.headerRow);
    MappingMemory::recall(m_archive, m_layoutKey, &mapping);

    // One combo per column of the widest preview row; mapping() gives a choice only for these
    // columns.
    int columns = 0;
    for (const QStringList &r : rows)
        columns = qMax(columns, int(r.size()));
    const auto &targets = ImportFields::targets(m_archive);
    grdAnteprima->setColumnCount(columns);
    qDeleteAll(cboColonne);
    cboColonne.clear();
    for (int c = 0; c < columns; ++c) {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cboColonna%1").arg(c + 1));
        combo->addItem(QStringLiteral("(non importare)"), -1);
        for (size_t t = 0; t < targets.size(); ++t)
            combo->addItem(targets[t].label, int(t));
        // A column with no guess gets -1, the data of "(non importare)".
        const int target = c < int(mapping.columns.size()) ? mapping.columns[size_t(c)] : -1;
        combo->setCurrentIndex(combo->findData(target));
        cboColonne.append(combo);
    }
    // Signals are blocked so that setting the box does not run fillPreview() through toggled; it
    // runs once, below.
    chkIntestazioni->blockSignals(true);
    chkIntestazioni->setChecked(mapping.headerRow);
    chkIntestazioni->blockSignals(false);
    fillPreview();
    return true;
}

void TfrmImporta::fillPreview()
{
    // Row 0 holds the combos; the file's rows follow (without its header
    // row when it has one, which names the columns instead).
    const bool header = chkIntestazioni->isChecked();
    const int first = header ? 1 : 0;
    // With PreviewRows + 1 rows read, either setting shows PreviewRows rows. With 3 rows and a
    // header, it shows 2; with 1 row and a header, it shows none below the combos.
    const int shown = qMin(int(m_rows.size()), PreviewRows + first) - first;
    grdAnteprima->clearContents();
    grdAnteprima->setRowCount(1 + qMax(0, shown));
    QStringList titles;
    for (int c = 0; c < grdAnteprima->columnCount(); ++c)
        titles.append(header ? m_rows.first().value(c) : QStringLiteral("Colonna %1").arg(c + 1));
    grdAnteprima->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < cboColonne.size(); ++c) {
        // setCellWidget takes the combo; clearContents would delete it.
        grdAnteprima->setCellWidget(0, c, cboColonne[c]);
    }
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < grdAnteprima->columnCount(); ++c)
            grdAnteprima->setItem(r + 1, c, new QTableWidgetItem(m_rows[r + first].value(c)));
    grdAnteprima->resizeColumnsToContents();
}

// One value per combo, in column order: -1 for not imported, otherwise an index into
// ImportFields::targets().
ImportFields::Mapping TfrmImporta::mapping() const
{
    ImportFields::Mapping mapping;
    mapping.headerRow = chkIntestazioni->isChecked();
    for (const QComboBox *combo : cboColonne)
        mapping.columns.push_back(combo->currentData().toInt());
    return mapping;
}

void TfrmImporta::btnImportaClick()
{
    const ImportFields::Mapping chosen = mapping();
    const auto &targets = ImportFields::targets(m_archive);
    // The name field of each archive: at least one column must map to a target with it, or the
    // import stops with a warning.
    const int nameField = m_archive == Archive::Customers ? int(CustomerRecord::Cliente) : int(RegisterRecord::Cliente);
    if (std::none_of(chosen.columns.begin(), chosen.columns.end(),
                     [&](int t) { return t >= 0 && targets[size_t(t)].field == nameField; })) {
        MessageBox::warning(this, kNoName);
        return;
    }
    // Remembered before the check, so that a file corrected and brought in
    // again comes with the same choices.
    MappingMemory::remember(m_archive, m_layoutKey, chosen);

    // Each Progress lives in its own block, so its dialog is gone before any message box or the
    // summary opens.
    ImportRun::Plan plan;
    {
        Progress progress(this, QStringLiteral("Controllo delle righe del file..."));
        plan = ImportRun::check(m_path, m_archive, chosen, progress.function());
    }
    // Cancel during the check goes back to this window with the choices kept.
    if (plan.cancelled)
        return;
    if (!plan.error.isEmpty()) {
        MessageBox::error(this, unreadable(plan.error));
        return;
    }
    if (plan.rows() == 0) {
        MessageBox::information(this, kNothing);
        return;
    }
    TfrmRiepilogoImport summary(plan, this);
    if (Interaction::current().showModal(&summary) != QDialog::Accepted)
        return;

    ImportRun::Written written;
    {
        Progress progress(this, QStringLiteral("Importazione in corso..."));
        written = ImportRun::write(plan, summary.choices(), progress.function());
    }
    switch (written.status) {
    case ImportRun::Written::Status::Cancelled:
        MessageBox::information(this, kCancelled);
        return;
    case ImportRun::Written::Status::Failed:
        MessageBox::error(this, written.message);
        return;
    case ImportRun::Written::Status::Done:
        break;
    }
    // Set only when the write is done, and this is what run() returns. Cancelled and Failed return
    // above and leave the window open for another try.
    m_written = true;
    QString text = QStringLiteral("Importazione completata.\r\n\r\nSchede aggiunte: %1.").arg(written.summary.added);
    if (m_archive == Archive::Customers)
        text += QStringLiteral("\r\nSchede aggiornate: %1.").arg(written.summary.updated);
    text += QStringLiteral("\r\nRighe saltate: %1").arg(written.summary.skipped);
    if (!written.reportPath.isEmpty())
        text += QStringLiteral(", elencate con il motivo nel file ") + QFileInfo(written.reportPath).fileName()
            + QStringLiteral(" nella cartella del programma");
    text += QStringLiteral(".\r\n\r\nPrima di scrivere \u00E8 stata fatta la copia di sicurezza ") + written.backupName
        + QStringLiteral(" (cartella Backup): il ripristino di quella copia riporta l'") + archiveName(m_archive)
        + QStringLiteral(" com'era prima dell'importazione.");
    MessageBox::information(this, text);
    accept();
}

void TfrmImporta::btnGuidaClick()
{
    showHelp(this, HelpTopic::Importazione);
}

// Builds one line for each kind of problem that has rows: its count, its examples and a combo of
// its choices. m_choices starts from ImportCheck::defaultChoices() for every kind, and only a
// change of a combo replaces the entry for that kind. Each combo keeps its kind in the "problem"
// property for choiceFor().
TfrmRiepilogoImport::TfrmRiepilogoImport(const ImportRun::Plan &plan, QWidget *parent)
    : QDialog(parent)
    , m_plan(plan)
    , m_choices(ImportCheck::defaultChoices(plan.archive))
{
    setObjectName(QStringLiteral("frmRiepilogoImport"));
    setWindowTitle(QStringLiteral(" Riepilogo dell'importazione"));
    resize(760, 560);
    auto *kinds = new QWidget;
    auto *form = new QVBoxLayout(kinds);
    for (int p = 0; p < ImportCheck::ProblemCount; ++p) {
        const Problem problem = Problem(p);
        const qint64 count = plan.counts[size_t(p)];
        if (count == 0)
            continue;
        auto *title = new QLabel(QStringLiteral("<b>%1</b>: %2 %3").arg(ImportCheck::problemText(problem).toHtmlEscaped())
                                     .arg(count)
                                     .arg(count == 1 ? QStringLiteral("riga") : QStringLiteral("righe")));
        auto *examples = new QLabel(plan.examples[size_t(p)].join(QLatin1Char('\n')));
        examples->setWordWrap(true);
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("cboScelta%1").arg(p));
        combo->setProperty("problem", p);
        for (const ImportCheck::Choice choice : ImportCheck::choicesFor(plan.archive, problem))
            combo->addItem(ImportCheck::choiceText(problem, choice), int(choice));
        // Connected after the items are added, so filling the combo sends no change. Each change
        // stores the choice and rewrites the summary.
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, combo, p] {
            m_choices[size_t(p)] = ImportCheck::Choice(combo->currentData().toInt());
            update();
        });
        m_combos.append(combo);
        auto *row = new QHBoxLayout;
        row->addWidget(title, 1);
        row->addWidget(combo);
        form->addLayout(row);
        form->addWidget(examples);
    }
    form->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(kinds);

    lblRiepilogo = new QLabel;
    lblRiepilogo->setObjectName(QStringLiteral("lblRiepilogo"));
    btnImporta = new QPushButton(QStringLiteral("Importa"));
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    connect(btnImporta, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnImporta);
    buttons->addWidget(btnAnnulla);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblRiepilogo);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    update();
    Theme::apply(this, Theme::Look::Export);
}

// Null for a kind of problem with no rows, since no combo is built for it.
QComboBox *TfrmRiepilogoImport::choiceFor(Problem problem) const
{
    for (QComboBox *combo : m_combos)
        if (combo->property("problem").toInt() == int(problem))
            return combo;
    return nullptr;
}

// The plan's summary under the current choices, rewritten on each change of a combo.
void TfrmRiepilogoImport::update()
{
    lblRiepilogo->setText(ImportRun::summaryText(m_plan, m_choices)
                          + QStringLiteral("\r\n\r\nPrima di scrivere verr\u00E0 fatta una copia di sicurezza degli "
                                           "archivi nella cartella Backup."));
}

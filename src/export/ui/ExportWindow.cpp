/*
 * Runs the export window shared by the customer and register exports, taking everything
 * table-specific from Setup. On the program's own first show, FormShow reads every record of
 * Setup.archiveFile through Setup.rowOf into the grid model. Exporting commits any open editor,
 * asks the user, hands the model's rows to Spreadsheet::save at exportPath() and offers to open
 * the file. Importing runs the import window and, on success, reads the archive again.
 */
#include "export/ui/ExportWindow.h"

#include "app/Formats.h"
#include "app/ui/Commands.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/Guida.h"
#include "app/ui/Interaction.h"
#include "app/ui/OpenURL.h"
#include "app/ProgramFolder.h"
#include "app/ui/StatusLine.h"
#include "app/ui/Theme.h"
#include "app/NoLinks.h"
#include "customers/ArchiveFile.h"
#include "customers/CustomerRecord.h"
#include "import/ui/Importa.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kAsk = QStringLiteral(
    "L'esportazione dei dati in Excel pu\u00F2 richiedere diversi minuti a seconda del numero di "
    "schede presenti in archivio.\r\n\r\nSi vuole esportare i dati adesso?");
const QString kDone = QStringLiteral(
    "Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?");
const QString kFailed = QStringLiteral(
    "Attenzione: il sistema non permette di esportare i dati.\n\r\n\r"
    "Accertarsi che il file di Excel non sia gi\u00E0 aperto.");

using Command = Commands::Command<ExportWindow>;

// One button per entry, laid out left to right in this order after the info panel. Each entry
// binds a name, caption, glyph, colour and hint to the slot the button calls.
const Command kCommands[] = {
    {"cmdEsporta", "Esporta", "X", Theme::Colour::ExcelGreen, "Esporta l'archivio in formato Microsoft Excel.", &ExportWindow::cmdEsportaClick},
    {"cmdImporta", "Importa", "\u21E9", Theme::Colour::Green, "Importa schede da un file CSV o da un foglio di calcolo.", &ExportWindow::cmdImportaClick},
    {"cmdGuida", "Guida", "?", Theme::Colour::HelpBlue, "Visualizza la pagina della guida sensibile al contesto.", &ExportWindow::cmdGuidaClick},
    {"cmdEsci", "Esci", "\u2715", Theme::Colour::DarkRed, "Esci da questo ambiente di lavoro.", &ExportWindow::cmdEsciClick},
};

const Commands::Shape kCommandShape = {QSize(130, 48), QSize()};

} // namespace

ExportWindow::ExportWindow(Setup setup, QWidget *parent)
    : QDialog(parent)
    , m_setup(std::move(setup))
{
    Formats::apply();
    setObjectName(m_setup.objectName);
    setWindowTitle(m_setup.caption);
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen, QSize(1000, 640));

    m_model = new ArchiveGridModel(m_setup.gridColumns, this);
    grdRecords = new ArchiveGrid(m_model);

    auto *logo = new QLabel(QStringLiteral("Quorvia 3.0"));
    logo->setObjectName(QStringLiteral("imgLogo"));

    auto *background = new QFrame;
    background->setObjectName(QStringLiteral("shpSfondo"));
    auto *backgroundLayout = new QVBoxLayout(background);
    backgroundLayout->setContentsMargins(10, 8, 10, 10);
    backgroundLayout->setSpacing(6);
    backgroundLayout->addWidget(logo);
    backgroundLayout->addWidget(grdRecords, 1);

    auto *info = new QFrame;
    info->setObjectName(QStringLiteral("shpInfo"));
    auto *hand = new QLabel(QStringLiteral("\u261B"));
    hand->setObjectName(QStringLiteral("icoHand"));
    panInfo = new QLabel(QStringLiteral("Esportazione archivio in Microsoft Excel."));
    panInfo->setObjectName(QStringLiteral("panInfo"));
    auto *infoLayout = new QHBoxLayout(info);
    infoLayout->setContentsMargins(12, 4, 12, 4);
    infoLayout->addWidget(hand);
    infoLayout->addWidget(panInfo, 1);

    m_statusLine = new StatusLine(panInfo, this);
    auto *commands = new QHBoxLayout;
    commands->setSpacing(8);
    commands->addWidget(info, 1);
    for (const Command &c : kCommands)
        commands->addWidget(Commands::build(this, m_statusLine, c, kCommandShape));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 10);
    outer->setSpacing(10);
    outer->addWidget(background, 1);
    outer->addLayout(commands);

    const QList<QWidget *> backgrounds = {this, background, info, grdRecords, grdRecords->viewport()};
    for (QWidget *w : backgrounds)
        m_statusLine->addBackground(w);

    Theme::apply(this, Theme::Look::Export);
}

QString ExportWindow::exportPath() const
{
    // The path uses native separators, since the same path goes to NoLinks's messages and to
    // TMisc::Open.
    return QDir::toNativeSeparators(ProgramFolder::filePath(m_setup.exportFile));
}

void ExportWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimizing. Only the
    // program's own show fills the grid, and m_filled limits that to the first such show.
    if (event->spontaneous())
        return;
    if (!m_filled)
        FormShow();
}

void ExportWindow::FormShow()
{
    // The flag is set before reading, so a failed read is not retried on a later show. A call from
    // cmdImportaClick still rereads.
    m_filled = true;
    QList<QStringList> rows;
    try {
        ArchiveFile archive(m_setup.archiveFile, m_setup.recordSize);
        archive.openOrCreate();
        // Rows are collected in a local list and given to the model in one reset after reading
        // stops. The grid never shows rows while the archive is being read.
        rows.reserve(archive.count());
        archive.readInOrder([&](qint64, const QByteArray &record) {
            rows.append(m_setup.rowOf(record));
            return true;
        });
        archive.close();
    } catch (const ArchiveError &) {
        // Filling fails silently; the rows read so far are shown.
    }
    m_model->setRows(std::move(rows));
}

void ExportWindow::cmdEsportaClick()
{
    // The commit comes first, so the rows saved below include a cell still being typed. The text
    // stays committed in the grid even if the user then declines.
    grdRecords->commitEditing();
    if (!MessageBox::confirm(this, kAsk))
        return;
    const QString path = exportPath();
    // On failure the message is NoLinks's refusal text when NoLinks::isLink reports the path, and
    // kFailed otherwise.
    if (!Spreadsheet::save(path, m_setup.sheetName, m_setup.fileColumns, m_model->rows())) {
        MessageBox::plain(this, NoLinks::isLink(path) ? NoLinks::refusalText(path) : kFailed);
        return;
    }
    if (MessageBox::confirm(this, kDone))
        TMisc::Open(QLatin1Char('"') + path + QLatin1Char('"'));
}

void ExportWindow::cmdImportaClick()
{
    // The target is chosen by file name: CustomerRecord::FileName means customers, and any other
    // archive means the register.
    const auto archive = m_setup.archiveFile == CustomerRecord::FileName ? ImportFields::Archive::Customers
                                                                         : ImportFields::Archive::Register;
    // Only a successful import rereads. The reread replaces every row, so grid edits not yet
    // exported are lost.
    if (TfrmImporta::run(archive, this))
        FormShow(); // the grid shows the cards brought in
}

void ExportWindow::cmdGuidaClick()
{
    showHelp(this, m_setup.help);
}

void ExportWindow::cmdEsciClick()
{
    close();
}

// The import window as the user meets it from an export window: the file
// chosen, the columns matched in the preview, the summary with its choices,
// the messages, and what lands in the archive.
#include "customers/CustomerRecord.h"
#include "export/ui/ExpClienti.h"
#include "import/MappingMemory.h"
#include "import/ui/Importa.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// Five headings, one of them unknown to the import, and a third row with no surname or name, which
// the import must skip.
const QByteArray kFile = "Cognome;Nome;Colore preferito;Citt\xC3\xA0;Codice fiscale\r\n"
                         "Rossi;Mario;blu;Roma;RSSMRA80A01H501U\r\n"
                         "Bianchi;Anna;rosso;Forl\xC3\xAC;BNCNNA85C41D704X\r\n"
                         ";;verde;Roma;\r\n";

// The preview's combos are named cboColonna followed by the file's column number, counting from 1.
QString comboText(QDialog *window, int column)
{
    return window->findChild<QComboBox *>(QStringLiteral("cboColonna%1").arg(column))->currentText();
}

} // namespace

class TestImportWindow : public QObject {
    Q_OBJECT

private slots:
    void importFromTheExportWindow();
    void cancelInTheSummaryWritesNothing();
    void aColumnForTheNameIsNeeded();
    void unreadableFileIsRefused();
};

void TestImportWindow::importFromTheExportWindow()
{
    TestFolder folder;
    folder.write(QStringLiteral("clienti.csv"), kFile);
    FakeInteraction fake;
    // The fake file dialog hands back this path when the export window asks for a file.
    fake.fileNames = {folder.file(QStringLiteral("clienti.csv"))};
    int previews = 0;
    QString summaryText;
    // Each modal dialog is passed here instead of being shown; what the callback returns becomes
    // the dialog's result, and Rejected stops the import.
    fake.onModal = [&](QDialog *dialog) {
        if (auto *window = qobject_cast<TfrmImporta *>(dialog)) {
            ++previews;
            // The headings matched, the unknown one left out; the preview
            // shows the file's rows under the combos.
            if (comboText(window, 1) != QStringLiteral("Cliente: cognome")
                || comboText(window, 2) != QStringLiteral("Cliente: nome")
                || comboText(window, 3) != QStringLiteral("(non importare)")
                || comboText(window, 4) != QStringLiteral("Comune di residenza (con la sigla della provincia)")
                || !window->chkIntestazioni->isChecked()
                || window->grdAnteprima->item(1, 0)->text() != QStringLiteral("Rossi"))
                return int(QDialog::Rejected);
            // The codice fiscale is left out by hand.
            auto *fifth = window->findChild<QComboBox *>(QStringLiteral("cboColonna5"));
            fifth->setCurrentIndex(fifth->findText(QStringLiteral("(non importare)")));
            // The dialog's own result is returned after the click, so the fake reports whatever
            // the Importa button set.
            window->btnImporta->click();
            return window->result();
        }
        // Any other dialog must be the summary; anything else is rejected so that nothing is
        // written.
        auto *summary = qobject_cast<TfrmRiepilogoImport *>(dialog);
        if (!summary)
            return int(QDialog::Rejected);
        // The summary text is captured before Importa is clicked, because clicking it ends the
        // dialog.
        summaryText = summary->lblRiepilogo->text();
        summary->btnImporta->click();
        return summary->result();
    };
    TfrmExpClienti exporter;
    QVERIFY(exporter.findChild<QWidget *>(QStringLiteral("cmdImporta")));
    exporter.cmdImportaClick();

    QCOMPARE(previews, 1);
    // Three rows read: Rossi and Bianchi are added, and the third, without a name, is skipped.
    QVERIFY2(summaryText.startsWith(QStringLiteral("Righe lette: 3.\r\nSchede da aggiungere: 2.\r\n"
                                                   "Schede da aggiornare: 0.\r\nRighe da saltare: 1.\r\n"
                                                   " - nome del cliente mancante: 1")),
             qPrintable(summaryText));
    QCOMPARE(fake.messages.size(), 1);
    QCOMPARE(fake.lastKind(), Interaction::Kind::Information);
    QVERIFY2(fake.lastText().startsWith(QStringLiteral("Importazione completata.\r\n\r\nSchede aggiunte: 2.\r\n"
                                                       "Schede aggiornate: 0.\r\nRighe saltate: 1, elencate con il "
                                                       "motivo nel file Importazione_")),
             qPrintable(fake.lastText()));
    // The final message must also name a backup copy.
    QVERIFY(fake.lastText().contains(QStringLiteral("copia di sicurezza 20")));

    const QByteArray archive = folder.read(CustomerRecord::FileName);
    // The archive holds fixed-size records, so two added cards make exactly twice
    // CustomerRecord::Size bytes.
    QCOMPARE(archive.size(), 2 * CustomerRecord::Size);
    const QStringList first = CustomerRecord::layout().decode(archive.left(CustomerRecord::Size));
    // Surname and name land together in the Cliente field, separated by a space.
    QCOMPARE(first[CustomerRecord::Cliente], QStringLiteral("Rossi Mario"));
    QCOMPARE(first[CustomerRecord::ComuneRes], QStringLiteral("Roma"));
    // The codice fiscale is empty because its column was left out in the preview.
    QCOMPARE(first[CustomerRecord::CodFisc], QString());
    // The grid shows the cards brought in.
    QCOMPARE(exporter.model()->rows().size(), 2);

    // The next file with the same headings comes with the same choices.
    fake.fileNames = {folder.file(QStringLiteral("clienti.csv"))};
    QString fifthChoice;
    // This time the preview is only inspected and rejected, so the fifth combo shows the choice
    // remembered from the first import.
    fake.onModal = [&](QDialog *dialog) {
        if (auto *window = qobject_cast<TfrmImporta *>(dialog))
            fifthChoice = comboText(window, 5);
        return int(QDialog::Rejected);
    };
    exporter.cmdImportaClick();
    QCOMPARE(fifthChoice, QStringLiteral("(non importare)"));
    QVERIFY(QFile::exists(folder.file(MappingMemory::FileName)));
}

void TestImportWindow::cancelInTheSummaryWritesNothing()
{
    TestFolder folder;
    folder.write(QStringLiteral("clienti.csv"), kFile);
    FakeInteraction fake;
    fake.fileNames = {folder.file(QStringLiteral("clienti.csv"))};
    fake.onModal = [&](QDialog *dialog) {
        if (auto *window = qobject_cast<TfrmImporta *>(dialog)) {
            window->btnImporta->click();
            return window->result();
        }
        auto *summary = qobject_cast<TfrmRiepilogoImport *>(dialog);
        // Cancelling the summary must leave the archive empty and show no message.
        summary->btnAnnulla->click();
        return summary->result();
    };
    TfrmExpClienti exporter;
    exporter.cmdImportaClick();
    QCOMPARE(folder.read(CustomerRecord::FileName), QByteArray());
    QVERIFY(fake.messages.isEmpty());
}

void TestImportWindow::aColumnForTheNameIsNeeded()
{
    TestFolder folder;
    folder.write(QStringLiteral("clienti.csv"), kFile);
    FakeInteraction fake;
    fake.fileNames = {folder.file(QStringLiteral("clienti.csv"))};
    fake.onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmImporta *>(dialog);
        // Both name columns are moved to their first entry, so no column is matched to the name
        // any more.
        for (int c : {1, 2}) {
            auto *combo = window->findChild<QComboBox *>(QStringLiteral("cboColonna%1").arg(c));
            combo->setCurrentIndex(0);
        }
        window->btnImporta->click();
        // Rejected is returned after the click because the warning must come from Importa, before
        // any summary.
        return int(QDialog::Rejected);
    };
    TfrmExpClienti exporter;
    exporter.cmdImportaClick();
    QCOMPARE(fake.lastKind(), Interaction::Kind::Warning);
    QVERIFY(fake.lastText().startsWith(QStringLiteral("Attenzione: nessuna colonna \u00E8 abbinata al nome del cliente.")));
    QCOMPARE(folder.read(CustomerRecord::FileName), QByteArray());
}

void TestImportWindow::unreadableFileIsRefused()
{
    TestFolder folder;
    // These bytes fit none of the encodings the reader accepts, so the file is refused before any
    // window opens.
    folder.write(QStringLiteral("clienti.csv"), QByteArray("Nome\n\x81\x8D\n"));
    FakeInteraction fake;
    fake.fileNames = {folder.file(QStringLiteral("clienti.csv"))};
    TfrmExpClienti exporter;
    exporter.cmdImportaClick();
    QCOMPARE(fake.modalWindows, QStringList());
    QCOMPARE(fake.lastKind(), Interaction::Kind::Error);
    // The full message is checked: the reason from the reader, the advice on how to save the file,
    // and the assurance that nothing was imported.
    QCOMPARE(fake.lastText(), QStringLiteral("Attenzione: il file non si pu\u00F2 importare: il file \u00E8 in una codifica "
                                             "non riconosciuta: salvarlo come CSV in UTF-8 o come CSV di Excel.\r\n\r\n"
                                             "Non \u00E8 stato importato nulla."));
}

QTEST_MAIN(TestImportWindow)
#include "tst_importwindow.moc"

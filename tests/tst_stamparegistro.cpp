/*
 * Tests the register card print dialog and the card template it prints. Report::setClock pins the
 * print time so the footer text can be compared exactly. FakeInteraction stands between the code
 * and the user. It sees each modal window and print dialog, and it sends accepted prints to a PDF
 * file in a TestFolder, which PdfReader then reads back as text. The tests cover the dialog's
 * look, the template geometry in millimetres, a full print from the register window, value
 * trimming and cutting, a cancelled print dialog, the Annulla button and a print engine that
 * cannot start.
 */
#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "register/ui/Registro.h"
#include "register/ui/StampaRegistro.h"
#include "reports/ui/RegisterCard.h"

#include "FakeInteraction.h"
#include "PdfReader.h"
#include "TestFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The fixed print time that init passes to Report::setClock; kFooter is the footer text the card
// must show for it.
const QDateTime kPrinted(QDate(2022, 3, 5), QTime(14, 5, 9));
const QString kFooter = QStringLiteral("Stampa eseguita in data 05/03/2022 alle ore 14:05:09");

// The text printed to the right of a row label on a pdftotext -layout page
// (which shows two blanks in a row as one).
QString rowValue(const QString &page, const QString &label)
{
    // Rows are matched by their trimmed start, so the first line that begins with the label wins
    // and any indentation from the layout does not matter.
    for (const QString &line : PdfReader::lines(page)) {
        const QString start = line.trimmed();
        if (start.startsWith(label))
            return start.mid(label.size()).trimmed();
    }
    // A marker instead of an empty string, so a missing label fails QCOMPARE visibly and is never
    // mistaken for a row that is present but empty.
    return QStringLiteral("<row %1 missing>").arg(label);
}

// A stand-in for the register card window: edits named as its controls.
class CardHost : public QWidget {
public:
    // Gives the dialog a parent whose children carry the card's value names, so it can find and
    // read them by name. Each edit starts empty.
    CardHost()
    {
        // One edit for each of the template's value names; those are the only names that set can
        // reach.
        for (const QString &name : RegisterCard::ValueNames) {
            auto *edit = new QLineEdit(this);
            edit->setObjectName(name);
        }
    }
    // findChild returns null for a name not in RegisterCard::ValueNames, so only those names may
    // be passed.
    void set(const QString &name, const QString &text) { findChild<QLineEdit *>(name)->setText(text); }
};

} // namespace

class StampaRegistroTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void window();
    void templateLayout();
    void registerCardPrintsWhatItShows();
    void printedValuesAreTrimmedAndCut();
    void cancelledPrintDialogCloses();
    void annullaPrintsNothing();
    void engineFailureKeepsWindowOpen();

private:
    // Recreated by init for every test, so each test gets its own output folder and a fake with
    // fresh counters and callbacks.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
};

// The clock is set before the fake and folder exist, so every card printed in a test shows
// kPrinted.
void StampaRegistroTest::init()
{
    Report::setClock(kPrinted);
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
}

// Resets in reverse order of creation, then clears the clock with a null QDateTime so later tests
// are not pinned to kPrinted.
void StampaRegistroTest::cleanup()
{
    m_ui.reset();
    m_folder.reset();
    Report::setClock(QDateTime());
}

// Checks the dialog as the user sees it, built over an empty CardHost.
void StampaRegistroTest::window()
{
    CardHost host;
    TfrmStampaRegistro dialog(&host);
    QCOMPARE(dialog.windowTitle(), QStringLiteral(" Stampa scheda"));
    QCOMPARE(dialog.btnAnnulla->text(), QStringLiteral("Annulla"));
    QCOMPARE(dialog.btnStampa->text(), QStringLiteral("Stampa"));
    // Annulla must come before Stampa in the tab order.
    QCOMPARE(dialog.btnAnnulla->nextInFocusChain(), dialog.btnStampa);
    // The title bar offers no close button, so the dialog can only be left through its two
    // buttons.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // Every character of the title and the explanation has a glyph.
    for (const char *name : {"imgTitolo", "imgSpiegazione"}) {
        auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        // Each label is checked against its own font, so a font that lacks the accented or euro
        // glyphs fails here. Line breaks are skipped because they have no glyph.
        const QFontMetrics metrics(label->font());
        for (const QChar c : label->text())
            QVERIFY2(c == QLatin1Char('\n') || metrics.inFont(c), qPrintable(label->text()));
    }
    // The title label drops the leading blank that the window title carries.
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("imgTitolo"))->text(), QStringLiteral("Stampa scheda"));
}

void StampaRegistroTest::templateLayout()
{
    // Millimetres from the printable area's corner, as the card is designed.
    const Report::Template card = RegisterCard::design();
    // The page is portrait with 10 mm margins on every side. The positions below are measured from
    // the corner inside those margins.
    QCOMPARE(card.name(), QStringLiteral("Scheda Operazione"));
    QCOMPARE(card.orientation(), QPageLayout::Portrait);
    QCOMPARE(card.pageLayout().margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    // Template rects are in report units. Dividing each coordinate by Report::UnitsPerMm turns
    // them back into millimetres.
    auto mm = [&card](const QString &name) {
        const QRectF r = card.object(name).rect;
        return QRectF(r.x() / Report::UnitsPerMm, r.y() / Report::UnitsPerMm, r.width() / Report::UnitsPerMm,
                      r.height() / Report::UnitsPerMm);
    };
    // A tolerance of 1e-9 instead of exact equality, because the division may leave floating point
    // residue.
    auto near = [](const QRectF &a, const QRectF &b) {
        return qAbs(a.x() - b.x()) < 1e-9 && qAbs(a.y() - b.y()) < 1e-9 && qAbs(a.width() - b.width()) < 1e-9
               && qAbs(a.height() - b.height()) < 1e-9;
    };
    QVERIFY(near(mm(QStringLiteral("txtIntestazione")), QRectF(1, 1, 188, 5.8)));
    QCOMPARE(card.object(QStringLiteral("txtIntestazione")).text(), QStringLiteral("SCHEDA OPERAZIONE"));
    QVERIFY(near(mm(QStringLiteral("txtCalce")), QRectF(1, 72, 188, 5.8)));
    QVERIFY(near(mm(QStringLiteral("linSepara")), QRectF(42, 7, 0, 64.6)));
    // Thirteen value rows, and the loop below checks them all.
    QCOMPARE(RegisterCard::ValueNames.size(), 13);
    for (int k = 0; k < 13; ++k) {
        // Rows are 5 mm apart and each is 4.6 mm tall. Row 13 (k = 12) starts at 67 and ends at
        // 71.6, which is where the separator line (7 + 64.6) stops, just above the footer at 72.
        const double top = 7 + 5 * k;
        // Names are zero-padded: k = 0 gives frmRiga01, and k = 12 gives frmRiga13.
        const QString row = QString::number(k + 1).rightJustified(2, QLatin1Char('0'));
        QVERIFY(near(mm(QStringLiteral("frmRiga") + row), QRectF(1, top, 188, 4.6)));
        QVERIFY(near(mm(QStringLiteral("lblRiga") + row), QRectF(2, top, 40, 4.6)));
        // Values start at 44 mm, 2 mm right of the separator at 42, and are 144 mm wide, so they
        // end at 188, one millimetre short of the 189 mm right edge.
        QVERIFY(near(mm(RegisterCard::ValueNames.at(k)), QRectF(44, top, 144, 4.6)));
        QCOMPARE(card.object(RegisterCard::ValueNames.at(k)).look.points, 7.0);
    }
    // The label text has two blanks before the euro sign. pdftotext shows them as one, which is
    // why the row lookups below use a single blank.
    QCOMPARE(card.object(QStringLiteral("lblRiga10")).text(), QStringLiteral("Totale dovuto:  \u20AC"));
}

void StampaRegistroTest::registerCardPrintsWhatItShows()
{
    // The real window set, so the dialog is opened by the register window's own print button and
    // not built by hand.
    WindowSet windows;
    TfrmRegistro *registro = windows.frmRegistro;
    registro->show();
    QVERIFY(QTest::qWaitForWindowExposed(registro));
    auto *cliente = registro->findChild<QLineEdit *>(QStringLiteral("txtCliente"));
    cliente->setFocus();
    QTest::keyClicks(cliente, QStringLiteral("Rossi Mario"));

    // Setting printToPdf makes the fake accept the print dialog and write the output to this file.
    m_ui->printToPdf = m_folder->file(QStringLiteral("scheda.pdf"));
    bool closedAfterPrinting = false;
    // Runs in place of the modal loop. It clicks Stampa, then checks that the dialog has already
    // hidden itself with an Accepted result before it returns that result.
    m_ui->onModal = [&](QDialog *dialog) {
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnStampa")), Qt::LeftButton);
        closedAfterPrinting = !dialog->isVisible() && dialog->result() == QDialog::Accepted;
        return dialog->result();
    };
    // The one click must open exactly one modal window, the card dialog, and exactly one print
    // dialog.
    QTest::mouseClick(registro->findChild<PictureButton *>(QStringLiteral("cmdStampa")), Qt::LeftButton);
    QCOMPARE(m_ui->modalWindows, QStringList{QStringLiteral("frmStampaRegistro")});
    QCOMPARE(m_ui->printDialogs, 1);
    QVERIFY(closedAfterPrinting);

    const QString page = PdfReader::text(m_ui->printToPdf);
    QCOMPARE(PdfReader::pages(m_ui->printToPdf), 1);
    // 595 x 842 points is A4.
    QVERIFY(PdfReader::info(m_ui->printToPdf, QStringLiteral("Page size")).startsWith(QStringLiteral("595 x 842")));
    QCOMPARE(PdfReader::lines(page).value(0).trimmed(), QStringLiteral("SCHEDA OPERAZIONE"));
    QCOMPARE(rowValue(page, QStringLiteral("Cliente:")), QStringLiteral("Rossi Mario"));
    // The operation date row shows today's date, because only the print clock is pinned.
    QCOMPARE(rowValue(page, QStringLiteral("Data operazione:")), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // Untouched amount fields print as 0,00.
    QCOMPARE(rowValue(page, QStringLiteral("Totale dovuto: \u20AC")), QStringLiteral("0,00"));
    QCOMPARE(rowValue(page, QStringLiteral("Acconto: \u20AC")), QStringLiteral("0,00"));
    QCOMPARE(rowValue(page, QStringLiteral("Saldo: \u20AC")), QStringLiteral("0,00"));
    // An empty string, not the missing-row marker, proves the label was printed with nothing after
    // it.
    QCOMPARE(rowValue(page, QStringLiteral("Documento n.")), QString());
    QCOMPARE(rowValue(page, QStringLiteral("Note:")), QString());
    // The footer carries the pinned print time.
    QVERIFY(page.contains(kFooter));
}

void StampaRegistroTest::printedValuesAreTrimmedAndCut()
{
    // Values are set straight into the host's edits, and the template is also filled without any
    // window.
    CardHost host;
    host.set(QStringLiteral("txtCliente"), QStringLiteral("  Bianchi Laura  "));
    host.set(QStringLiteral("txtDettagli"), QStringLiteral("Dettagli ") + QString(300, QLatin1Char('x'))
                                                + QStringLiteral(" CODATAGLIATA"));
    host.set(QStringLiteral("txtDovuto"), QStringLiteral("150,00"));
    // fill reads each value through the lambda and takes the print time as an argument.
    // Surrounding blanks are trimmed, so the customer row is stored without its padding.
    const Report::Template card = RegisterCard::fill(
        [&host](const QString &name) { return host.findChild<QLineEdit *>(name)->text(); }, kPrinted);
    QCOMPARE(card.object(QStringLiteral("txtCliente")).text(), QStringLiteral("Bianchi Laura"));
    QCOMPARE(card.object(QStringLiteral("txtCalce")).text(), kFooter);

    // Printing through the dialog must give the same trimmed values as fill.
    TfrmStampaRegistro dialog(&host);
    m_ui->printToPdf = m_folder->file(QStringLiteral("scheda.pdf"));
    // Called directly, without show or a modal loop, so only the printing path runs.
    dialog.btnStampaClick();
    const QString page = PdfReader::text(m_ui->printToPdf);
    QCOMPARE(rowValue(page, QStringLiteral("Cliente:")), QStringLiteral("Bianchi Laura"));
    QCOMPARE(rowValue(page, QStringLiteral("Totale dovuto: \u20AC")), QStringLiteral("150,00"));
    // One line, cut at the right edge of its memo.
    QVERIFY(rowValue(page, QStringLiteral("Dettagli:")).startsWith(QStringLiteral("Dettagli xxxx")));
    // The long memo is cut at its right edge and never wraps, so its closing word cannot reach the
    // page.
    QVERIFY(!page.contains(QStringLiteral("TAGLIATA")));
    // Exactly one page line holds the x's, which shows the memo did not wrap to a second line.
    QCOMPARE(PdfReader::lines(page).filter(QStringLiteral("xxxx")).size(), 1);
}

// When the print dialog is refused, the card dialog still closes and no output file is created.
void StampaRegistroTest::cancelledPrintDialogCloses()
{
    CardHost host;
    TfrmStampaRegistro dialog(&host);
    dialog.show();
    // With acceptPrintDialog false the fake refuses the print dialog, so the PDF path set next
    // must stay unused.
    m_ui->acceptPrintDialog = false;
    m_ui->printToPdf = m_folder->file(QStringLiteral("scheda.pdf"));
    QTest::mouseClick(dialog.btnStampa, Qt::LeftButton);
    QCOMPARE(m_ui->printDialogs, 1);
    // The dialog has hidden itself even though nothing was printed.
    QVERIFY(!dialog.isVisible());
    QVERIFY(!QFile::exists(m_ui->printToPdf));
}

// Annulla closes the dialog with a Rejected result and never opens a print dialog.
void StampaRegistroTest::annullaPrintsNothing()
{
    CardHost host;
    TfrmStampaRegistro dialog(&host);
    dialog.show();
    // No printToPdf is set, because no print may happen.
    QTest::mouseClick(dialog.btnAnnulla, Qt::LeftButton);
    QCOMPARE(m_ui->printDialogs, 0);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// When the output file cannot be opened, btnStampaClick throws Report::ReportError and the dialog
// stays on screen.
void StampaRegistroTest::engineFailureKeepsWindowOpen()
{
    CardHost host;
    TfrmStampaRegistro dialog(&host);
    dialog.show();
    // The "printer" cannot start: its output file is a folder.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("scheda.pdf")));
    m_ui->printToPdf = m_folder->file(QStringLiteral("scheda.pdf"));
    try {
        dialog.btnStampaClick();
        QFAIL("the failure was not reported");
    } catch (const Report::ReportError &failure) {
        QCOMPARE(failure.text(), QStringLiteral("Impossibile scrivere il file \"%1\".")
                                     .arg(QDir::toNativeSeparators(m_ui->printToPdf)));
    }
    // The window is still shown after the exception, so the user can retry or cancel.
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(StampaRegistroTest)
#include "tst_stamparegistro.moc"

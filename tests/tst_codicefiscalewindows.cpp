// The codice fiscale windows opened from the customer card: the code
// computed from the card and put into it, the card's birth fields filled
// from a code without overwriting what the user typed unasked.
#include "app/ui/PictureButton.h"
#include "checks/ui/CalcolaCF.h"
#include "checks/ui/CodFisc.h"
#include "customers/CustomerRecord.h"
#include "customers/ui/Clienti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace CustomerRecord;

// Each test fills a customer card, clicks one of its buttons and drives the resulting modal dialog
// from FakeInteraction's onModal callback. That callback must close the dialog itself and returns
// the dialog's result; the messages shown are recorded in order for the checks afterwards.
class CodiceFiscaleWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void computeFromCard();
    void computeAfterCorrectingAndPicking();
    void computeWithMissingData();
    void checkFillsEmptyFieldsAndAsksForTyped();
    void checkOpenedElsewhereOffersNoFill();

private:
    void setCard(const QString &name, const QString &date, const QString &town, const QString &province,
                 const QString &sex, const QString &code);
    void click(const char *name);

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<TfrmClienti> m_card;
};

void CodiceFiscaleWindowsTest::init()
{
    // A fresh TestFolder per test, so the archive file checked below starts absent.
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_card = std::make_unique<TfrmClienti>();
    m_card->show();
    // Waits until the card is shown, so the mouse clicks below reach its widgets.
    QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
}

void CodiceFiscaleWindowsTest::cleanup()
{
    // Released in reverse order of creation: the card goes first, while the interaction and folder
    // it may use still exist.
    m_card.reset();
    m_ui.reset();
    m_folder.reset();
}

void CodiceFiscaleWindowsTest::setCard(const QString &name, const QString &date, const QString &town,
                                       const QString &province, const QString &sex, const QString &code)
{
    // Fields are addressed by CustomerRecord field ids.
    m_card->setFieldText(Cliente, name);
    m_card->setFieldText(DataNasc, date);
    m_card->setFieldText(ComuneNasc, town);
    m_card->setFieldText(ProvNasc, province);
    m_card->setFieldText(Sesso, sex);
    m_card->setFieldText(CodFisc, code);
}

void CodiceFiscaleWindowsTest::click(const char *name)
{
    // Buttons are found by object name; a missing one fails the test with that name.
    auto *button = m_card->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void CodiceFiscaleWindowsTest::computeFromCard()
{
    setCard(QStringLiteral("Dalla Valle Francesca"), QStringLiteral("20 maggio 2019"), QStringLiteral("bellagio"),
            QStringLiteral("co"), QStringLiteral("F"), QString());
    bool shown = false;
    // Any other dialog is ignored by returning 0 at once.
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmCalcolaCF *>(dialog);
        if (!window)
            return 0;
        shown = true;
        // QCOMPARE returns on failure, which a lambda returning int cannot do. This inner void
        // lambda takes that return, so the click below still runs and the dialog still closes.
        [&] {
            QCOMPARE(window->txtCognome->text(), QStringLiteral("Dalla Valle"));
            QCOMPARE(window->txtNome->text(), QStringLiteral("Francesca"));
            // The window shows the card's data normalised: the date as dd/MM/yyyy and the province
            // in capitals, with the name split into surname and first name.
            QCOMPARE(window->txtDataNasc->text(), QStringLiteral("20/05/2019"));
            QCOMPARE(window->txtSesso->text(), QStringLiteral("F"));
            QCOMPARE(window->txtProvNasc->text(), QStringLiteral("CO"));
            // In 2019 Bellagio had its new code.
            QCOMPARE(window->lblCodice->text(), QStringLiteral("DLLFNC19E60M335F"));
        }();
        // The card's code field is empty here, so inserting asks nothing; no message is expected
        // afterwards.
        QTest::mouseClick(window->btnInserisci, Qt::LeftButton);
        return 0;
    };
    click("btnCalcolaCF");
    QVERIFY(shown);
    QCOMPARE(m_card->fieldText(CodFisc), QStringLiteral("DLLFNC19E60M335F"));
    QVERIFY(m_ui->messages.isEmpty());
    // Only Save writes the archive.
    QVERIFY(m_card->lblPosizione->text().isEmpty());
    QVERIFY(!QFile::exists(m_folder->file(QStringLiteral("Contatti.qrv"))));
}

void CodiceFiscaleWindowsTest::computeAfterCorrectingAndPicking()
{
    // The card already holds a different code, so inserting the computed one must ask for
    // confirmation.
    setCard(QStringLiteral("Luca De Marco"), QStringLiteral("15/4/01"), QString(), QString(), QStringLiteral("m"),
            QStringLiteral("RSSMRA80A01H501U"));
    QStringList listed;
    // The two answers are used in order by the two Inserisci clicks below.
    m_ui->answers = {Interaction::Answer::No, Interaction::Answer::Yes};
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmCalcolaCF *>(dialog);
        if (!window)
            return 0;
        // The split proposed is wrong: the user corrects it.
        window->txtCognome->setText(QStringLiteral("De Luca"));
        window->txtNome->setText(QStringLiteral("Marco"));
        window->txtComuneNasc->setFocus();
        // Typing into the town field fills lstLuoghi with matching places in use on the birth
        // date, 15/04/2001. Clicking the first entry picks it.
        QTest::keyClicks(window->txtComuneNasc, QStringLiteral("bellag"));
        for (int i = 0; i < window->lstLuoghi->count(); ++i)
            listed << window->lstLuoghi->item(i)->text();
        QListWidgetItem *first = window->lstLuoghi->item(0);
        if (first)
            QTest::mouseClick(window->lstLuoghi->viewport(), Qt::LeftButton, {},
                              window->lstLuoghi->visualItemRect(first).center());
        // Answering No to the replacement question leaves the dialog open, so a second click is
        // possible.
        QTest::mouseClick(window->btnInserisci, Qt::LeftButton); // No: stays open
        QTest::mouseClick(window->btnInserisci, Qt::LeftButton); // Yes
        return 0;
    };
    click("btnCalcolaCF");
    // In 2001 only the old code of Bellagio was in use.
    QCOMPARE(listed, QStringList{QStringLiteral("Bellagio (CO), fino al 03/02/2014")});
    QCOMPARE(m_ui->messages.size(), 2);
    QCOMPARE(m_ui->messages.at(0).kind, Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->messages.at(0).text,
             QStringLiteral("Il codice fiscale della scheda (RSSMRA80A01H501U) \u00E8 diverso da quello calcolato "
                            "(DLCMRC01D15A744U).\r\n\r\nSostituirlo con quello calcolato?"));
    QCOMPARE(m_card->fieldText(CodFisc), QStringLiteral("DLCMRC01D15A744U"));
    // The card's own fields stay as typed.
    QCOMPARE(m_card->fieldText(Cliente), QStringLiteral("Luca De Marco"));
    QCOMPARE(m_card->fieldText(ComuneNasc), QString());
}

void CodiceFiscaleWindowsTest::computeWithMissingData()
{
    // Everything is missing or unusable: one word gives no first name, "ieri" is no date, sex is
    // empty, and a typed town was not picked from the list.
    setCard(QStringLiteral("Rossi"), QStringLiteral("ieri"), QStringLiteral("Atlantide"), QString(), QString(),
            QString());
    QString said;
    m_ui->onModal = [&](QDialog *dialog) {
        auto *window = qobject_cast<TfrmCalcolaCF *>(dialog);
        if (!window)
            return 0;
        said = window->lblCodice->text();
        // Inserting without a code raises a warning instead of closing, so Chiudi closes the
        // dialog.
        QTest::mouseClick(window->btnInserisci, Qt::LeftButton);
        QTest::mouseClick(window->btnChiudi, Qt::LeftButton);
        return 0;
    };
    click("btnCalcolaCF");
    QCOMPARE(said, QStringLiteral("Manca il nome, una data di nascita valida, il sesso (M o F), il luogo di nascita, "
                                  "scelto dall'elenco."));
    QCOMPARE(m_ui->lastKind(), Interaction::Kind::Warning);
    QCOMPARE(m_ui->lastText(), QStringLiteral("Attenzione: il codice fiscale non pu\u00F2 essere calcolato. ") + said);
    QVERIFY(m_card->fieldText(CodFisc).isEmpty());
}

void CodiceFiscaleWindowsTest::checkFillsEmptyFieldsAndAsksForTyped()
{
    // An omocodic code at level 2, with the date, sex and province empty and a town typed that
    // disagrees.
    setCard(QStringLiteral("Rossi Mario"), QString(), QStringLiteral("Ostia"), QString(), QString(),
            QStringLiteral("RSSMRA80A01H5LMX"));
    QString decoding, afterFirst, afterSecond;
    bool fillOffered = false;
    m_ui->answers = {Interaction::Answer::No, Interaction::Answer::Yes};
    m_ui->onModal = [&](QDialog *dialog) {
        auto *check = qobject_cast<TfrmCodFisc *>(dialog);
        // btnCompila exists only when the check is opened from a card.
        if (!check || !check->btnCompila)
            return 0;
        decoding = check->lblDecodifica->text();
        fillOffered = check->btnCompila->isEnabled();
        // The first click fills the empty fields but, on No, keeps the typed town, so the
        // disagreement is still listed afterwards.
        QTest::mouseClick(check->btnCompila, Qt::LeftButton); // No: the typed town stays
        afterFirst = check->lblDecodifica->text();
        QTest::mouseClick(check->btnCompila, Qt::LeftButton); // Yes
        afterSecond = check->lblDecodifica->text();
        check->close();
        return 0;
    };
    click("btnCodFisc");
    QVERIFY(fillOffered);
    // The decoding joins its lines with \n and puts disagreements after a blank line, while the
    // confirmation text uses \r\n.
    QCOMPARE(decoding, QStringLiteral("Data di nascita: 01/01/1980\n"
                                      "Sesso: M (maschio)\n"
                                      "Luogo di nascita: Roma (RM)\n"
                                      "Omocodia: 2 cifre sostituite da lettere (codice di base RSSMRA80A01H501U)\n"
                                      "\n"
                                      "Dati della scheda diversi dal codice:\n"
                                      "Comune di nascita: Ostia sulla scheda, Roma nel codice"));
    QCOMPARE(m_ui->messages.size(), 2);
    QCOMPARE(m_ui->messages.at(0).kind, Interaction::Kind::Confirmation);
    QCOMPARE(m_ui->messages.at(0).text,
             QStringLiteral("Alcuni dati di nascita della scheda sono diversi da quelli del codice fiscale:\r\n\r\n"
                            "Comune di nascita: Ostia sulla scheda, Roma nel codice\r\n\r\n"
                            "Sostituirli con i dati del codice?"));
    QVERIFY(afterFirst.endsWith(QStringLiteral("Comune di nascita: Ostia sulla scheda, Roma nel codice")));
    QVERIFY(!afterSecond.contains(QStringLiteral("diversi")));
    QCOMPARE(m_card->fieldText(DataNasc), QStringLiteral("01/01/1980"));
    QCOMPARE(m_card->fieldText(Sesso), QStringLiteral("M"));
    QCOMPARE(m_card->fieldText(ComuneNasc), QStringLiteral("Roma"));
    QCOMPARE(m_card->fieldText(ProvNasc), QStringLiteral("RM"));
    // Filling never rewrites the code itself, so the omocodic form stays as typed.
    QCOMPARE(m_card->fieldText(CodFisc), QStringLiteral("RSSMRA80A01H5LMX"));
}

void CodiceFiscaleWindowsTest::checkOpenedElsewhereOffersNoFill()
{
    // Built on its own, without a card, so no fill button is created.
    TfrmCodFisc check;
    QVERIFY(!check.btnCompila);
    check.txtCodFisc->setText(QStringLiteral("NRELNE91C42Z999L"));
    QVERIFY(check.lblDecodifica->text().contains(QStringLiteral("Luogo di nascita: sconosciuto")));
    // The decoding updates as the text changes; a wrong check letter clears it.
    check.txtCodFisc->setText(QStringLiteral("RSSMRA80A01H501V"));
    QVERIFY(check.lblDecodifica->text().isEmpty());
    // The check itself says VALIDO as before for a code with an unknown place.
    check.txtCodFisc->setText(QStringLiteral("NRELNE91C42Z999L"));
    // An unknown place does not stop the check from reporting the code as valid.
    QTest::mouseClick(check.btnControlla, Qt::LeftButton);
    QCOMPARE(m_ui->lastText(), QStringLiteral("Il codice fiscale digitato \u00E8 VALIDO."));
}

// Creates a QApplication, which the widgets here need.
QTEST_MAIN(CodiceFiscaleWindowsTest)
#include "tst_codicefiscalewindows.moc"

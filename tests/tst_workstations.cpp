// Two workstations on one program folder, as each card window sees it: a
// card changed elsewhere since it was shown is replaced only when the user
// says so, and an archive locked by another copy is waited for, then
// reported without writing anything.

#include "app/ui/PictureButton.h"
#include "start/ui/WindowSet.h"
#include "customers/ArchiveLock.h"
#include "customers/CardStore.h"
#include "customers/ui/Clienti.h"
#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"
#include "register/ui/Registro.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {
// The fake interaction records message texts, which are compared exactly, so the accents and \r\n
// breaks must match.
const QString kInserted = QStringLiteral("La scheda corrente \u00E8 stata inserita in archivio.");
const QString kUpdated = QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.");
const QString kBusy = QStringLiteral(
    "Attenzione: l'archivio \u00E8 in uso da un'altra postazione.\r\n\r\nRiprovare tra qualche istante.");
const QString kChanged = QStringLiteral(
    "Attenzione: questa scheda \u00E8 stata modificata da un'altra postazione dopo essere stata visualizzata."
    "\r\n\r\nSi vogliono sostituire quelle modifiche con i dati presenti sullo schermo?");

using Kind = Interaction::Kind;
using Answer = Interaction::Answer;
using Message = QPair<Kind, QString>;
} // namespace

// Drives the customer or register card window through its buttons and checks the messages it shows
// and the bytes in its archive file.
class WorkstationsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void cardChangedElsewhere_data();
    void cardChangedElsewhere();
    void archiveLockedElsewhere_data();
    void archiveLockedElsewhere();

private:
    // The card window of the current data row and what it stands on.
    void useWindow(const QString &which);
    // Finds a named field on the current card; for a combo box it returns the combo's line edit,
    // and it returns null when the widget is neither.
    QLineEdit *edit(const char *name);
    void click(const char *name);
    void newCard(const QString &name);
    // Takes and clears the recorded messages, so each check sees only those shown since the last
    // call.
    QList<Message> takeMessages();
    // The whole archive file of the current window, read from the test folder.
    QByteArray archive() const { return m_folder->read(m_fileName); }
    // The text of the card's lblPosizione label: the 1-based record number, which is empty for a
    // card not yet saved.
    QString position() const;
    // Another workstation rewrites the stored card `position` with its own
    // notes, through the same save path.
    void writeElsewhere(qint64 position, const QString &notes);
    // Starts a second process that holds the archive lock and returns true only once it has
    // reported holding it.
    bool startOther(QProcess &other, const QStringList &holdArguments);

    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
    // Set by useWindow; every helper below reads these members, so it must be called first.
    QWidget *m_card = nullptr;
    QString m_fileName;
    const RecordLayout *m_layout = nullptr;
    // Field indexes into the decoded values of a record, taken from CustomerRecord or
    // RegisterRecord.
    int m_notes = 0;
    int m_name = 0;
};

void WorkstationsTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void WorkstationsTest::cleanup()
{
    // The lock wait is set through a static setter, so it is put back here for the next row.
    ArchiveLock::setDefaultWaitMs(ArchiveLock::StandardWaitMs);
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void WorkstationsTest::useWindow(const QString &which)
{
    // Any other name than "clienti" selects the register window.
    if (which == QLatin1String("clienti")) {
        m_card = m_windows->frmClienti;
        m_fileName = CustomerRecord::FileName;
        m_layout = &CustomerRecord::layout();
        m_notes = CustomerRecord::Note;
        m_name = CustomerRecord::Cliente;
    } else {
        m_card = m_windows->frmRegistro;
        m_fileName = RegisterRecord::FileName;
        m_layout = &RegisterRecord::layout();
        m_notes = RegisterRecord::Note;
        m_name = RegisterRecord::Cliente;
    }
    m_card->show();
    m_card->activateWindow();
    // The window must be active for clicks and text to reach it.
    QVERIFY(QTest::qWaitForWindowActive(m_card));
}

QLineEdit *WorkstationsTest::edit(const char *name)
{
    QWidget *w = m_card->findChild<QWidget *>(QLatin1String(name));
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(w);
}

void WorkstationsTest::click(const char *name)
{
    // Only PictureButton widgets are looked for, since the card's commands are of that type.
    auto *button = m_card->findChild<PictureButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void WorkstationsTest::newCard(const QString &name)
{
    click("cmdNuovo");
    edit("txtCliente")->setText(name);
    // The register card gets fixed values in three more fields that customer cards do not have.
    if (m_card == m_windows->frmRegistro) {
        edit("txtCodFisc")->setText(QStringLiteral("RSSMRA80A01H501U"));
        edit("txtCodice")->setText(QStringLiteral("P01"));
        edit("txtServizi")->setText(QStringLiteral("Taglio"));
    }
}

QList<Message> WorkstationsTest::takeMessages()
{
    QList<Message> messages;
    for (const FakeInteraction::Message &m : m_ui->messages)
        messages.append({m.kind, m.text});
    m_ui->messages.clear();
    return messages;
}

QString WorkstationsTest::position() const
{
    return m_card->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text();
}

void WorkstationsTest::writeElsewhere(qint64 position, const QString &notes)
{
    // Records are 1-based and fixed in size: position 2 with a 100-byte record reads bytes 100 to
    // 199.
    QStringList values = m_layout->decode(archive().mid((position - 1) * m_layout->recordSize(), m_layout->recordSize()));
    values[m_notes] = notes;
    // Goes through the same store call the windows use, so the file changes as if another
    // workstation had saved.
    CardStore::save(m_fileName, *m_layout, values, position);
}

bool WorkstationsTest::startOther(QProcess &other, const QStringList &holdArguments)
{
    // The helper program's path comes from ARCHIVE_HELPER; it is given the folder, "hold", the
    // archive name and any extra arguments.
    other.start(QStringLiteral(ARCHIVE_HELPER), QStringList{m_folder->path(), QStringLiteral("hold"), m_fileName} + holdArguments);
    if (!other.waitForStarted())
        return false;
    // Waits up to 60 seconds for each read until a full line has arrived.
    while (!other.canReadLine()) {
        if (!other.waitForReadyRead(60000))
            return false;
    }
    // Only the exact line "held" counts, meaning the other process now holds the lock.
    return other.readLine().trimmed() == "held";
}

void WorkstationsTest::cardChangedElsewhere_data()
{
    QTest::addColumn<QString>("window");
    // Queued answers to the confirmation question; replaced says whether this window's notes end
    // up stored.
    QTest::addColumn<QString>("elsewhere");     // notes another workstation writes; empty: nobody writes
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("replaced");
    for (const char *window : {"clienti", "registro"}) {
        const QString w = QLatin1String(window);
        // With nobody else writing, no question is asked and no answer is queued.
        QTest::addRow("%s, nobody else wrote", window) << w << QString() << QList<Answer>{} << true;
        QTest::addRow("%s, changed elsewhere, No", window) << w << QStringLiteral("altrove") << QList<Answer>{Answer::No} << false;
        QTest::addRow("%s, changed elsewhere, Yes", window) << w << QStringLiteral("altrove") << QList<Answer>{Answer::Yes} << true;
    }
}

void WorkstationsTest::cardChangedElsewhere()
{
    QFETCH(QString, window);
    QFETCH(QString, elsewhere);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, replaced);
    useWindow(window);

    // Two new cards: no question for either.
    newCard(QStringLiteral("Primo"));
    click("cmdSalva");
    newCard(QStringLiteral("Secondo"));
    click("cmdSalva");
    // Each new card is reported once as inserted.
    QCOMPARE(takeMessages(), (QList<Message>{{Kind::Information, kInserted}, {Kind::Information, kInserted}}));

    // The first card shown from disk; the second as this window wrote it.
    click("cmdPrimo");
    for (qint64 shown : {1, 2}) {
        if (shown == 2)
            click("cmdUltimo");
        // The other write comes after the card was shown, so the stored card no longer matches
        // what the window saw.
        if (!elsewhere.isEmpty())
            writeElsewhere(shown, elsewhere);
        const QByteArray before = archive();
        edit("txtNote")->setText(QStringLiteral("qui"));
        m_ui->answers = answers;
        click("cmdSalva");

        // Nobody wrote gives only the update message, No gives only the question, and Yes gives
        // the question and then the update message.
        QList<Message> expected;
        if (!elsewhere.isEmpty())
            expected.append({Kind::Confirmation, kChanged});
        if (replaced)
            expected.append({Kind::Information, kUpdated});
        QCOMPARE(takeMessages(), expected);
        // Whatever the answer, the window stays on the same card and keeps the notes typed on
        // screen.
        QCOMPARE(position(), QString::number(shown));
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("qui"));
        const QByteArray after = archive();
        // An update rewrites the record in place, so the file size does not change.
        QCOMPARE(after.size(), before.size());
        const QStringList stored = m_layout->decode(after.mid((shown - 1) * m_layout->recordSize(), m_layout->recordSize()));
        if (replaced) {
            QCOMPARE(stored.at(m_notes), QStringLiteral("qui"));
            // What this window wrote is its new baseline: saving again asks nothing.
            click("cmdSalva");
            QCOMPARE(takeMessages(), (QList<Message>{{Kind::Information, kUpdated}}));
        } else {
            // After a No the file is byte for byte as the other workstation left it.
            QCOMPARE(after, before);
        }
    }
}

void WorkstationsTest::archiveLockedElsewhere_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("clienti") << QStringLiteral("clienti");
    QTest::newRow("registro") << QStringLiteral("registro");
}

void WorkstationsTest::archiveLockedElsewhere()
{
    QFETCH(QString, window);
    useWindow(window);
    newCard(QStringLiteral("Primo"));
    click("cmdSalva");
    // One stored card is needed before the lock is taken, so an update can be tried as well as an
    // insert.
    QCOMPARE(takeMessages(), (QList<Message>{{Kind::Information, kInserted}}));
    const QByteArray stored = archive();

    // Held for the whole wait: an update and a new card both warn, write
    // nothing, and the window keeps its card.
    ArchiveLock::setDefaultWaitMs(200);
    {
        QProcess other;
        // With no extra arguments the helper holds the lock until it is killed.
        QVERIFY(startOther(other, {}));
        edit("txtNote")->setText(QStringLiteral("qui"));
        click("cmdSalva");
        QCOMPARE(takeMessages(), (QList<Message>{{Kind::Warning, kBusy}}));
        // The refused update keeps the window on record 1 with its notes still typed.
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(edit("txtNote")->text(), QStringLiteral("qui"));

        newCard(QStringLiteral("Secondo"));
        click("cmdSalva");
        QCOMPARE(takeMessages(), (QList<Message>{{Kind::Warning, kBusy}}));
        // The refused new card gets no record number but keeps its name on screen.
        QCOMPARE(position(), QString());
        QCOMPARE(edit("txtCliente")->text(), QStringLiteral("Secondo"));
        // Neither attempt changed a single byte of the archive.
        QCOMPARE(archive(), stored);

        // That copy is killed: its lock goes with it.
        other.kill();
        QVERIFY(other.waitForFinished());
        // The same pending new card is saved again and becomes record 2.
        click("cmdSalva");
        QCOMPARE(takeMessages(), (QList<Message>{{Kind::Information, kInserted}}));
        QCOMPARE(position(), QStringLiteral("2"));
    }

    // Released during the wait: the Save goes through.
    ArchiveLock::setDefaultWaitMs(60000);
    QProcess other;
    // The argument "300" is passed to the helper, which, as the comment above says, releases the
    // lock during the wait.
    QVERIFY(startOther(other, {QStringLiteral("300")}));
    newCard(QStringLiteral("Terzo"));
    click("cmdSalva");
    QCOMPARE(takeMessages(), (QList<Message>{{Kind::Information, kInserted}}));
    QCOMPARE(position(), QStringLiteral("3"));
    // The helper ends on its own after releasing the lock.
    QVERIFY(other.waitForFinished());

    const QByteArray file = archive();
    // Exactly three records: the update refused while the lock was held was never retried.
    QCOMPARE(file.size(), 3 * m_layout->recordSize());
    // Record 1 is still byte for byte what was saved before the lock was taken.
    QCOMPARE(file.left(m_layout->recordSize()), stored);
    QCOMPARE(m_layout->decodeField(file.mid(m_layout->recordSize()), m_name), QStringLiteral("Secondo"));
    QCOMPARE(m_layout->decodeField(file.mid(2 * m_layout->recordSize()), m_name), QStringLiteral("Terzo"));
}

QTEST_MAIN(WorkstationsTest)
#include "tst_workstations.moc"

/*
 * Checks the real Qt dialogs that QtInteraction opens (print preview, message box with named
 * answers, the three-answer question and the file dialog) and the placement arithmetic of
 * ScreenFit. Each dialog test shows an owner window, creates a WhileModal before the blocking
 * QtInteraction call, and lets its timer inspect the modal window from inside Qt's nested event
 * loop. WhileModal then rejects the dialog if the inspection left it open, so the call returns.
 * Whatever the inspection sees is stored in captured locals and compared after the call.
 * initTestCase points XDG_CONFIG_HOME at a temporary folder before any dialog exists.
 */
#include "app/ui/QtInteraction.h"
#include "app/ui/ScreenFit.h"
#include "app/ui/Translations.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <functional>

namespace {

// Runs look on the modal window Qt opens, then closes it if it is still open.
class WhileModal {
public:
    // Takes the check to run on the modal window. The timer starts at once, so the object must
    // exist before the blocking call that opens the dialog; that dialog's own event loop then
    // delivers the timeouts.
    explicit WhileModal(std::function<void(QWidget *)> look)
        : m_look(std::move(look))
    {
        // Polls every 10 ms until Qt reports an active modal widget.
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Until a modal window is active nothing happens; once look has run, later timeouts
            // are ignored.
            if (!modal || m_done)
                return;
            // Marked done and stopped before look runs, because look may spin the event loop (key
            // clicks, qWaitFor, qWait) and a timeout there must not call it a second time.
            m_done = true;
            m_timer.stop();
            // A failed QVERIFY or QCOMPARE inside look records the failure and returns from the
            // lambda only. The reject below still closes the dialog, so the blocking call returns
            // and the test can report.
            m_look(modal);
            // Unless look has answered it already.
            if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    // False after the blocking call means no modal window was ever seen, so none of the checks in
    // look ran.
    bool done() const { return m_done; }

private:
    std::function<void(QWidget *)> m_look;
    // A member, so destroying the WhileModal at the end of the test's scope destroys the timer and
    // polling ends.
    QTimer m_timer;
    bool m_done = false;
};

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void placement_data();
    void placement();
    void previewFitsTheScreen();
    void fileDialogShowsWholeColumns();
    void questionWithNamedAnswers_data();
    void questionWithNamedAnswers();
    void threeAnswerQuestion_data();
    void threeAnswerQuestion();

private:
    // Qt's dialogs keep their look in the user's settings: a fresh place
    // for them, so that every run starts from Qt's own defaults and the
    // user's settings stay untouched.
    QTemporaryDir m_settings;
};

void QtDialogsTest::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // Set before any dialog is built, so the first one already reads and writes its settings under
    // the temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_settings.path()));
}

void QtDialogsTest::placement_data()
{
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<bool>("maximised");
    // Centred in the available area: x = (1920 − 1000) / 2 = 460, y = (1040 − 800) / 2 = 120. In
    // the next row the area starts at y = 40, so the top becomes 40 + 120 = 160.
    QTest::newRow("fits, centred") << QSize(1000, 800) << QRect(0, 0, 1920, 1040) << QRect(460, 120, 1000, 800)
                                   << false;
    QTest::newRow("task bar on top") << QSize(1000, 800) << QRect(0, 40, 1920, 1040)
                                     << QRect(460, 160, 1000, 800) << false;
    // A height of 800 does not fit in 728, so the geometry is the whole available area and the
    // window is maximised. The next row does the same for width, 1000 in 960.
    QTest::newRow("too tall") << QSize(1000, 800) << QRect(0, 0, 1366, 728) << QRect(0, 0, 1366, 728) << true;
    QTest::newRow("too wide") << QSize(1000, 800) << QRect(0, 0, 960, 1040) << QRect(0, 0, 960, 1040) << true;
    // An equal size still fits, so the bound is inclusive and the window is not maximised.
    QTest::newRow("exactly") << QSize(1280, 680) << QRect(0, 0, 1280, 680) << QRect(0, 0, 1280, 680) << false;
}

void QtDialogsTest::placement()
{
    QFETCH(QSize, wanted);
    QFETCH(QRect, available);
    QFETCH(QRect, geometry);
    QFETCH(bool, maximised);
    // place works on the given sizes alone; no window or screen is involved.
    const ScreenFit::Placement placement = ScreenFit::place(wanted, available);
    QCOMPARE(placement.geometry, geometry);
    QCOMPARE(placement.maximised, maximised);
}

// The print preview never runs off the screen: on a screen too small for
// it, it opens maximised.
void QtDialogsTest::previewFitsTheScreen()
{
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    // The screen the owner opened on decides whether the preview should fit or be maximised, so
    // the expectation is worked out at run time.
    const QRect available = owner.screen()->availableGeometry();
    QRect shown;
    bool maximised = false;
    // Runs while preview blocks. It records where the preview window was put and whether it is
    // maximised, then WhileModal rejects it.
    WhileModal look([&](QWidget *modal) {
        QCOMPARE(modal->objectName(), QStringLiteral("frmAnteprima"));
        shown = modal->geometry();
        maximised = modal->windowState() & Qt::WindowMaximized;
    });
    QPrinter printer;
    // The callback paints one line of text on the printer it receives, enough for the preview to
    // have a page.
    QtInteraction().preview(&owner, &printer, [](QPrinter *target) {
        QPainter painter(target);
        painter.drawText(100, 100, QStringLiteral("Pagina"));
    });
    QVERIFY(look.done());
    // Room for a frame and a title bar around the wanted size.
    const bool fits = available.width() >= 1000 + 16 && available.height() >= 800 + 40;
    // With 1366 × 728 available, 800 + 40 > 728, so fits is false and the preview must be
    // maximised.
    QCOMPARE(maximised, !fits);
    if (fits)
        QVERIFY2(available.contains(shown), qPrintable(QDebug::toString(shown) + QDebug::toString(available)));
}

void QtDialogsTest::questionWithNamedAnswers_data()
{
    QTest::addColumn<int>("key");      // pressed on the box; 0: the third button is clicked
    QTest::addColumn<int>("chosen");
    // Enter gives answer 2 and Escape answer 1: the fourth and fifth arguments passed to choose
    // below.
    QTest::newRow("Enter chooses the default") << int(Qt::Key_Return) << 2;
    QTest::newRow("Escape chooses the escape answer") << int(Qt::Key_Escape) << 1;
    QTest::newRow("a click chooses its button") << 0 << 2;
}

// The real box shows the answers as buttons in the given order, the
// question's text as given, and reports which one was chosen.
void QtDialogsTest::questionWithNamedAnswers()
{
    QFETCH(int, key);
    QFETCH(int, chosen);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QStringList answers = {QStringLiteral("S\u00EC"), QStringLiteral("No"), QStringLiteral("Mantieni entrambi")};
    QStringList shown;
    QString text;
    WhileModal look([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        QVERIFY(box);
        text = box->text();
        // Collected in the box's order, which must equal the order of answers.
        for (QAbstractButton *button : box->buttons())
            shown.append(button->text());
        if (key)
            QTest::keyClick(box, Qt::Key(key));
        else
            box->buttons().at(2)->click();
    });
    // The returned value is an index into answers.
    const int answer = QtInteraction().choose(&owner, QStringLiteral("Domanda?"), answers, 2, 1);
    QVERIFY(look.done());
    QCOMPARE(text, QStringLiteral("Domanda?"));
    QCOMPARE(shown, answers);
    QCOMPARE(answer, chosen);
}

void QtDialogsTest::threeAnswerQuestion_data()
{
    QTest::addColumn<QString>("button"); // pressed; empty: the question is closed
    QTest::addColumn<int>("answer");
    QTest::newRow("S\u00EC") << QStringLiteral("S\u00EC") << int(Interaction::Answer::Yes);
    QTest::newRow("No") << QStringLiteral("No") << int(Interaction::Answer::No);
    QTest::newRow("Annulla") << QStringLiteral("Annulla") << int(Interaction::Answer::Cancel);
    // No button text matches, so look clicks nothing and WhileModal rejects the question; a closed
    // question must give Cancel.
    QTest::newRow("closed") << QString() << int(Interaction::Answer::Cancel);
}

// The question with three answers: S\u00EC, No and Annulla, in Italian; closing
// it is Annulla.
void QtDialogsTest::threeAnswerQuestion()
{
    QFETCH(QString, button);
    QFETCH(int, answer);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QStringList buttons;
    WhileModal look([&](QWidget *modal) {
        // Every button's text is collected, and the one whose text (mnemonic removed) equals the
        // row's button is clicked.
        for (QPushButton *b : modal->findChildren<QPushButton *>()) {
            const QString text = QString(b->text()).remove(QLatin1Char('&')); // without its mnemonic
            buttons.append(text);
            if (text == button)
                b->click();
        }
    });
    const Interaction::Answer given = QtInteraction().question(&owner, QStringLiteral("Salvare?"));
    QVERIFY(look.done());
    // Sorted so the check does not depend on the order in which the buttons were created.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Annulla"), QStringLiteral("No"), QStringLiteral("S\u00EC")}));
    QCOMPARE(int(given), answer);
}

// Qt's file dialog opens within the screen with its size, type and date
// columns wide enough for their titles and contents, in Italian.
void QtDialogsTest::fileDialogShowsWholeColumns()
{
    // Installed first so Qt's own dialog words, such as the Look in label and the Cancel button,
    // come out in Italian.
    QVERIFY(Translations::installItalian());
    QTemporaryDir folder;
    // Three files of 123456 bytes give the size, type and date columns real contents to be
    // measured against.
    for (const char *name : {"relazione.pdf", "foto.jpg", "preventivo firmato.odt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(123456, 'x'));
    }
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    const QRect available = owner.screen()->availableGeometry();

    WhileModal look([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Selezionare il file da allegare:"));
        // The same rule as for the preview, for a wanted 860 × 540 plus 16 and 40 for the frame
        // and title bar.
        const bool fits = available.width() >= 860 + 16 && available.height() >= 540 + 40;
        QCOMPARE(bool(dialog->windowState() & Qt::WindowMaximized), !fits);
        if (fits)
            QVERIFY2(available.contains(dialog->geometry()),
                     qPrintable(QDebug::toString(dialog->geometry()) + QDebug::toString(available)));
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        // The dialog's file model fills in the background; the columns are measured only once all
        // three files are listed.
        QVERIFY(QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) == 3; }));
        // A short extra wait so the header can resize after the rows arrive.
        QTest::qWait(50);
        QHeaderView *header = view->header();
        // What each column's contents need (public on the base class).
        const QAbstractItemView *items = view;
        QCOMPARE(header->count(), 4);
        // Columns 1 to 3 must be at least as wide as both their title and their widest content;
        // column 0 only needs its content.
        for (int column = 1; column < header->count(); ++column) {
            const int width = header->sectionSize(column);
            QVERIFY2(width >= header->sectionSizeHint(column) && width >= items->sizeHintForColumn(column),
                     qPrintable(QStringLiteral("column %1: %2 for %3 / %4").arg(column).arg(width)
                                    .arg(header->sectionSizeHint(column)).arg(items->sizeHintForColumn(column))));
        }
        QVERIFY(header->sectionSize(0) >= items->sizeHintForColumn(0));
        // No sideways scrolling to reach the date.
        QVERIFY(header->length() <= view->viewport()->width());
        // Qt's words in Italian.
        auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QVERIFY2(!lookIn->text().contains(QStringLiteral("Look in")), qPrintable(lookIn->text()));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
                 QStringLiteral("Annulla"));
    });
    // look rejects the dialog, so no file is chosen and the result is an empty string.
    const QString chosen = QtInteraction().openFileName(&owner, QStringLiteral("Selezionare il file da allegare:"),
                                                        folder.path(), QStringLiteral("Tutti i file (*)"));
    QVERIFY(look.done());
    QCOMPARE(chosen, QString());
}

QTEST_MAIN(QtDialogsTest)
#include "tst_qtdialogs.moc"

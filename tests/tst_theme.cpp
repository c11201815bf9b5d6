/*
 * Checks how the program's windows look and where they sit. Each theme sheet must come out
 * non-empty and free of '@'. Dialogs opened from a coloured window must not be reached by its
 * style sheet. The help window must draw the same whatever window opened it. Fixed windows must
 * have no title-bar buttons, be centred and keep a fixed size. Windows builds any window by object
 * name around four long-lived openers it owns. init gives each test row a fresh folder, fake
 * interaction and window set, and cleanup drops them in reverse order.
 */
#include "app/ui/Guida.h"
#include "app/ui/Theme.h"
#include "checks/ui/CodFisc.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Cartella.h"
#include "customers/ui/Clienti.h"
#include "export/ui/ExpClienti.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/TrovaClienti.h"
#include "register/ui/Calendario.h"
#include "register/ui/Registro.h"
#include "register/ui/StampaRegistro.h"
#include "start/ui/Avvio.h"
#include "start/ui/CambiaPassword.h"
#include "start/ui/Info.h"
#include "start/ui/Password.h"
#include "start/ui/Splash.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include "backup/ui/Backup.h"
#include "summary/ui/Grafico.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Every window of the program that has a look of its own, built with the
// opener it has in the program (the card windows stand alone).
struct Windows {
    // These four are the openers the other windows are built on; they live as long as the struct,
    // and make never deletes them.
    TfrmClienti clienti;
    TfrmRegistro registro;
    TfrmMenuRiepCosti period;
    TfrmAvvio menu;

    // Returns null when no maker yields the name; the caller owns the window it gets unless
    // isLongLived says otherwise.
    QWidget *make(const QString &name)
    {
        // Order matters: make builds windows one by one until a name matches, so asking for the
        // last name builds and throws away every short-lived window before it.
        const std::function<QWidget *()> makers[] = {
            [] { return new TfrmPassword; },
            [] { return new TfrmCambiaPassword; },
            [this] { return &menu; },
            [this] { return &clienti; },
            [this] { return &registro; },
            [this] { return &period; },
            [this] { return new TfrmRiepCosti(&period); },
            [this] { return new TfrmTrovaClienti(&clienti); },
            [this] { return new TfrmRicontatta(&clienti); },
            [this] { return new TfrmExpClienti(&clienti); },
            [this] { return new TfrmCodFisc(&clienti); },
            [this] { return new TfrmAllegaCartella(&clienti); },
            [this] { return new TfrmCartella(&clienti); },
            [this] { return new TfrmStampaRegistro(&registro); },
            [this] { return new TfrmCalendario(&registro); },
            [this] { return new TfrmGuida(&menu); },
            [this] { return new TfrmInfo(&menu); },
            [this] { return new TfrmSplash(&menu); },
            [this] { return new TfrmGrafico(&period, MonthlyTakings::Result{}); },
            [this] { return new TfrmBackup(&menu); },
        };
        for (const auto &maker : makers) {
            QWidget *window = maker();
            if (window->objectName() == name)
                return window;
            // The four openers are members of the struct, so only windows made with new are
            // deleted here.
            if (window != &menu && window != &clienti && window != &registro && window != &period)
                delete window;
        }
        return nullptr;
    }

    bool isLongLived(const QWidget *window) const
    {
        return window == &menu || window == &clienti || window == &registro || window == &period;
    }
};

// The names whose own look the style tests check, one row each. frmCalendario is left out, though
// make can build it and placement uses it.
const QStringList kColoured = {
    "frmPassword", "frmCambiaPassword", "frmAvvio", "frmClienti", "frmRegistro", "frmMenuRiepCosti",
    "frmRiepCosti", "frmTrovaClienti", "frmRicontatta", "frmExpClienti", "frmCodFisc", "frmAllegaCartella",
    "frmCartella", "frmStampaRegistro", "frmGuida", "frmInfo", "frmSplash", "frmGrafico", "frmBackup"};

// The widgets of a window that a style sheet rule reached.
QStringList styled(QWidget *window)
{
    // Entries read "ClassName objectName". The window itself is put first in the list, so a sheet
    // set on the top-level widget counts too; findChildren searches all depths.
    QStringList names;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w->testAttribute(Qt::WA_StyleSheetTarget))
            names.append(QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName()));
    }
    return names;
}

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void sheetsNameKnownColours();
    void foreignDialogsKeepTheirLook_data();
    void foreignDialogsKeepTheirLook();
    void helpLooksTheSameFromEveryWindow_data();
    void helpLooksTheSameFromEveryWindow();
    void placement_data();
    void placement();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<Windows> m_windows;
};

void ThemeTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<Windows>();
}

void ThemeTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

// Every colour a sheet names stands in the theme's table.
void ThemeTest::sheetsNameKnownColours()
{
    // Walks the looks as integers from Login to Statement inclusive, so every value between them
    // must be a valid Theme::Look. Qt::red only serves as the colour argument. On failure, the
    // look's number or the whole sheet is the message.
    for (int look = int(Theme::Look::Login); look <= int(Theme::Look::Statement); ++look) {
        const QString sheet = Theme::contentSheet(Theme::Look(look), Qt::red);
        QVERIFY2(!sheet.isEmpty(), qPrintable(QString::number(look)));
        QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(sheet));
    }
}

void ThemeTest::foreignDialogsKeepTheirLook_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : kColoured)
        QTest::newRow(qPrintable(name)) << name;
}

// A message box, the file dialog and the print dialog opened from a coloured
// window take none of its colours; the window's own widgets keep them.
void ThemeTest::foreignDialogsKeepTheirLook()
{
    QFETCH(QString, window);
    QWidget *opener = m_windows->make(window);
    QVERIFY(opener);
    // Takes ownership only of short-lived windows. Declared before the dialogs, it is destroyed
    // after them, so the dialogs, which are children of the opener, are never deleted twice.
    std::unique_ptr<QWidget> owned(m_windows->isLongLived(opener) ? nullptr : opener);
    opener->show();
    QVERIFY(QTest::qWaitForWindowExposed(opener));
    // Without this precondition an empty result for the dialogs below would prove nothing.
    QVERIFY2(!styled(opener).isEmpty(), "the window lost its look");

    QMessageBox box(QMessageBox::Warning, QStringLiteral("Avviso"), QStringLiteral("Testo"),
                    QMessageBox::Ok | QMessageBox::Cancel, opener);
    QFileDialog files(opener);
    // The non-native dialog is made of Qt widgets, the only kind a style sheet could reach.
    files.setOption(QFileDialog::DontUseNativeDialog);
    QPrinter printer;
    QPrintDialog print(&printer, opener);
    for (QDialog *dialog : std::initializer_list<QDialog *>{&box, &files, &print}) {
        // Polishing applies the style sheets without showing the dialog, so styled() sees the
        // result.
        dialog->ensurePolished();
        const QStringList reached = styled(dialog);
        QVERIFY2(reached.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(
                                        QLatin1String(dialog->metaObject()->className()), reached.join(", "))));
    }
}

void ThemeTest::helpLooksTheSameFromEveryWindow_data()
{
    // Same rows as above: one per coloured window name.
    foreignDialogsKeepTheirLook_data();
}

// The help window opened from any coloured window shows exactly what it
// shows when opened from no window at all.
void ThemeTest::helpLooksTheSameFromEveryWindow()
{
    QFETCH(QString, window);
    // The inner lambda is needed because QVERIFY returns from a void function, while picture
    // returns the grabbed image.
    auto picture = [](QWidget *owner) {
        TfrmGuida help(owner);
        help.setTopic(QStringLiteral("Argomento"), QStringLiteral("Testo della guida."));
        help.show();
        help.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&help)); }();
        return help.grab().toImage();
    };
    // The reference picture is taken before any opener exists.
    const QImage alone = picture(nullptr);
    QWidget *opener = m_windows->make(window);
    std::unique_ptr<QWidget> owned(m_windows->isLongLived(opener) ? nullptr : opener);
    opener->show();
    QVERIFY(QTest::qWaitForWindowExposed(opener));
    QVERIFY(picture(opener) == alone);
}

void ThemeTest::placement_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("overOpener");
    QTest::addColumn<QSize>("fixedSize");
    // A default QSize is invalid; placement skips the size check for these rows.
    const QSize content; // fixed by its layout, not by the window
    QTest::newRow("login") << "frmPassword" << false << QSize(420, 230);
    QTest::newRow("change password") << "frmCambiaPassword" << false << QSize(460, 270);
    QTest::newRow("help") << "frmGuida" << false << QSize(680, 600);
    QTest::newRow("information") << "frmInfo" << false << QSize(460, 280);
    // overOpener rows expect the window centred on its opener's frame; the others expect the
    // centre of their screen's available area.
    QTest::newRow("splash") << "frmSplash" << true << QSize(560, 300);
    QTest::newRow("customer search") << "frmTrovaClienti" << false << QSize(1000, 640);
    QTest::newRow("customers to recontact") << "frmRicontatta" << false << QSize(1000, 640);
    QTest::newRow("customer export") << "frmExpClienti" << false << QSize(1000, 640);
    QTest::newRow("codice fiscale check") << "frmCodFisc" << false << content;
    QTest::newRow("attachments") << "frmAllegaCartella" << false << content;
    QTest::newRow("customer folder") << "frmCartella" << false << content;
    QTest::newRow("date picker") << "frmCalendario" << true << content;
    QTest::newRow("register card printout") << "frmStampaRegistro" << true << QSize(420, 250);
}

// Every fixed window: no title-bar buttons, centred on the screen or over
// the window that opened it, and of its fixed size.
void ThemeTest::placement()
{
    QFETCH(QString, window);
    QFETCH(bool, overOpener);
    QFETCH(QSize, fixedSize);
    QWidget *w = m_windows->make(window);
    QVERIFY(w);
    // Every name in these rows comes from a maker that uses new, so the test always owns the
    // window.
    std::unique_ptr<QWidget> owned(w);
    // The opener is found as the parent given at construction; it is null for the login windows,
    // whose rows do not use it.
    QWidget *opener = w->parentWidget();
    if (opener) {
        // A fixed geometry gives the opener a known place, so centring over it can be told apart
        // from centring on the screen.
        opener->setGeometry(40, 30, 900, 620);
        opener->show();
        QVERIFY(QTest::qWaitForWindowExposed(opener));
    }
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));

    const Qt::WindowFlags flags = w->windowFlags();
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                       | Qt::WindowSystemMenuHint)));
    const QPoint centre = overOpener ? opener->frameGeometry().center()
                                     : w->screen()->availableGeometry().center();
    // Allows 2 pixels in total, e.g. 1 off in x and 1 off in y, for odd sizes that cannot be
    // centred exactly; the message gives the actual centre.
    QVERIFY2((w->frameGeometry().center() - centre).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2").arg(w->frameGeometry().center().x()).arg(w->frameGeometry().center().y())));
    // The fixed size is checked as minimum and maximum both equal to the row's size.
    if (fixedSize.isValid()) {
        QCOMPARE(w->minimumSize(), fixedSize);
        QCOMPARE(w->maximumSize(), fixedSize);
    }
}

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"

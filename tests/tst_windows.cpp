/*
 * Checks every top-level window of the program against a small laptop screen. The static table
 * from windowCases says how to get each window: either it is taken from a WindowSet that owns it,
 * or it is newly built with one of the set's windows as parent and then deleted by the test. Three
 * data-driven slots look entries up by index. One compares a window's least layout size with the
 * usable screen, one shows the window at two screen sizes and checks that controls stay inside and
 * buttons keep apart, and one presses Escape in subsidiary windows. init builds a fresh folder,
 * fake interaction and window set before every row, and cleanup drops them.
 */
#include "start/ui/Avvio.h"
#include "start/ui/CambiaPassword.h"
#include "app/ui/Guida.h"
#include "start/ui/Info.h"
#include "start/ui/Password.h"
#include "start/ui/Splash.h"
#include "start/ui/WindowSet.h"
#include "backup/ui/Backup.h"
#include "checks/ui/Carta.h"
#include "checks/ui/CodFisc.h"
#include "checks/ui/Iban.h"
#include "checks/ui/PartitaIVA.h"
#include "customers/ui/AllegaCartella.h"
#include "customers/ui/Cartella.h"
#include "customers/ui/Clienti.h"
#include "export/ui/ExpClienti.h"
#include "export/ui/ExpRegistro.h"
#include "lists/ui/Ricontatta.h"
#include "lists/ui/SearchWindow.h"
#include "lists/ui/Sospese.h"
#include "lists/ui/TrovaClienti.h"
#include "lists/ui/TrovaRegistro.h"
#include "register/ui/Calendario.h"
#include "register/ui/Registro.h"
#include "register/ui/StampaRegistro.h"
#include "summary/ui/MenuRiepCosti.h"
#include "summary/ui/RiepCosti.h"
#include "summary/ui/Grafico.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QLayout>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The smallest screen a shop's laptop has today, less a task bar (40) and
// a title bar (30): what a window may take and still show everything.
constexpr int kScreenWidth = 1280;
// Besides being the full test height, this value gives the bar allowance kScreenHeight -
// kUsableHeight = 70, which is taken off other screen heights too: 768 becomes 698.
constexpr int kScreenHeight = 720;
// 720 - 40 - 30 = 650 pixels left for a window.
constexpr int kUsableHeight = kScreenHeight - 40 - 30;

// One row of the window table; the name must equal the window's objectName, as the fit test
// checks.
struct WindowCase {
    const char *name;
    // Builds the window; persistent windows come from the window set and
    // are not deleted.
    std::function<QWidget *(WindowSet &)> make;
    // True when the WindowSet owns the window, so the test must not delete it.
    bool persistent;
    // A maximised window is measured and shown at the whole usable screen instead of its own
    // adjusted size.
    bool maximised;
    // A window opened from another one, closed by its cancel or close button.
    bool subsidiary = true;
};

// A function-local static, built on the first call and shared by every _data and test slot, so a
// row's index always refers to the same entry. Rows that pass only two flags keep subsidiary at
// true, including the persistent frmCambiaPassword.
const QList<WindowCase> &windowCases()
{
    // Windows that are not persistent get a persistent window of the set as their parent, so the
    // window they open from exists while they are tested.
    static const QList<WindowCase> cases = {
        {"frmPassword", [](WindowSet &w) -> QWidget * { return w.frmPassword; }, true, false, false},
        {"frmAvvio", [](WindowSet &w) -> QWidget * { return w.frmAvvio; }, true, true, false},
        {"frmCambiaPassword", [](WindowSet &w) -> QWidget * { return w.frmCambiaPassword; }, true, false},
        {"frmClienti", [](WindowSet &w) -> QWidget * { return w.frmClienti; }, true, true, false},
        {"frmRegistro", [](WindowSet &w) -> QWidget * { return w.frmRegistro; }, true, true, false},
        {"frmMenuRiepCosti", [](WindowSet &w) -> QWidget * { return w.frmMenuRiepCosti; }, true, true, false},
        {"frmGuida", [](WindowSet &w) -> QWidget * { return new TfrmGuida(w.frmAvvio); }, false, false},
        {"frmInfo", [](WindowSet &w) -> QWidget * { return new TfrmInfo(w.frmAvvio); }, false, false},
        {"frmSplash", [](WindowSet &w) -> QWidget * { return new TfrmSplash(w.frmAvvio); }, false, false},
        {"frmCodFisc", [](WindowSet &w) -> QWidget * { return new TfrmCodFisc(w.frmClienti); }, false, false},
        {"frmPartitaIva", [](WindowSet &w) -> QWidget * { return new TfrmPartitaIva(w.frmClienti); }, false, false},
        {"frmCarta", [](WindowSet &w) -> QWidget * { return new TfrmCarta(w.frmClienti); }, false, false},
        {"frmIban", [](WindowSet &w) -> QWidget * { return new TfrmIban(w.frmClienti); }, false, false},
        {"frmAllegaCartella", [](WindowSet &w) -> QWidget * { return new TfrmAllegaCartella(w.frmClienti); }, false, false},
        {"frmRicontatta", [](WindowSet &w) -> QWidget * { return new TfrmRicontatta(w.frmClienti); }, false, false},
        {"frmTrovaClienti", [](WindowSet &w) -> QWidget * { return new TfrmTrovaClienti(w.frmClienti); }, false, false},
        {"frmExpClienti", [](WindowSet &w) -> QWidget * { return new TfrmExpClienti(w.frmClienti); }, false, false},
        {"frmCartella", [](WindowSet &w) -> QWidget * { return new TfrmCartella(w.frmClienti); }, false, false},
        {"frmCalendario", [](WindowSet &w) -> QWidget * { return new TfrmCalendario(w.frmRegistro); }, false, false},
        {"frmSospese", [](WindowSet &w) -> QWidget * { return new TfrmSospese(w.frmRegistro); }, false, false},
        {"frmTrovaRegistro", [](WindowSet &w) -> QWidget * { return new TfrmTrovaRegistro(w.frmRegistro); }, false, false},
        {"frmExpRegistro", [](WindowSet &w) -> QWidget * { return new TfrmExpRegistro(w.frmRegistro); }, false, false},
        {"frmStampaRegistro", [](WindowSet &w) -> QWidget * { return new TfrmStampaRegistro(w.frmRegistro); }, false, false},
        {"frmRiepCosti", [](WindowSet &w) -> QWidget * { return new TfrmRiepCosti(w.frmMenuRiepCosti); }, false, true},
        {"frmGrafico", [](WindowSet &w) -> QWidget * { return new TfrmGrafico(w.frmMenuRiepCosti, MonthlyTakings::Result{}); }, false, false},
        {"frmBackup", [](WindowSet &w) -> QWidget * { return new TfrmBackup(w.frmAvvio); }, false, false},
    };
    // The reference stays valid for the whole run because the list is static.
    return cases;
}

// The least size the window can be given and still lay out all it holds:
// a fixed window's own size, a resizable one's minimum, and for a layout
// whose height depends on its width, the height it needs at the screen's
// width.
QSize leastSize(QWidget *window)
{
    // Polishing applies the style first, so that size hints count its fonts and margins, and
    // activating makes the layout compute its minimums before they are read.
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    // Each dimension takes the larger of the explicit minimum and the hint: a minimum of 0x0 and a
    // hint of 600x400 give 600x400.
    QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    QLayout *layout = window->layout();
    if (layout && layout->hasHeightForWidth())
        least.setHeight(qMax(least.height(), layout->totalMinimumHeightForWidth(qMax(least.width(), kScreenWidth))));
    return least;
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void everyWindowFits_data();
    void everyWindowFits();
    void nothingCutOff_data();
    void nothingCutOff();
    void escapeCloses_data();
    void escapeCloses();

private:
    // Recreated for every row by init, so no archive file carries over from one row to the next.
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void WindowsTest::init()
{
    // Created first and reset last, so the folder exists during the whole life of the other two
    // objects.
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void WindowsTest::cleanup()
{
    // Dropping the window set deletes its persistent windows before the interaction and folder go.
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void WindowsTest::everyWindowFits_data()
{
    // A row holds only the index into the static table; the slot looks the entry up again.
    QTest::addColumn<int>("index");
    for (int i = 0; i < windowCases().size(); ++i)
        QTest::newRow(windowCases()[i].name) << i;
}

// Every top-level window of the program lays out whole on a 1280 x 720
// screen with a task bar; maximised windows included, whose bars reflow.
void WindowsTest::everyWindowFits()
{
    QFETCH(int, index);
    const WindowCase &entry = windowCases()[index];
    QWidget *window = entry.make(*m_windows);
    // Takes ownership only of a window the test built, so it is deleted at the end of the slot
    // even when a check returns early; for persistent windows it holds null.
    std::unique_ptr<QWidget> owned(entry.persistent ? nullptr : window);
    // Ties the row name to the real window, so a table entry cannot silently test the wrong
    // window.
    QCOMPARE(window->objectName(), QLatin1String(entry.name));
    QVERIFY(window->isWindow());

    // Screenshots for a person to look at, when asked for: a maximised
    // window as large as the usable part of the screen, by default 1280 x 720
    // (QUORVIA_SHOTS_SCREEN=1366x768 for another).
    const QString shots = qEnvironmentVariable("QUORVIA_SHOTS");
    // Screenshots are taken only when the variable is set; its value is the folder the pictures go
    // to.
    if (!shots.isEmpty()) {
        // The screen is given as "WxH"; a missing or non-numeric part becomes 0 through value()
        // and toInt().
        const QStringList screen = qEnvironmentVariable("QUORVIA_SHOTS_SCREEN", QStringLiteral("1280x720"))
                                       .split(QLatin1Char('x'));
        // The 70 pixels of bars are taken off the given height, so 1366x768 gives 1366 x 698.
        const QSize usable(screen.value(0).toInt(), screen.value(1).toInt() - (kScreenHeight - kUsableHeight));
        if (entry.maximised)
            window->setGeometry(QRect(QPoint(0, 0), usable));
        else
            window->adjustSize();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // A short pause lets pending layout and paint events run before the window is grabbed.
        QTest::qWait(50);
        // Saved as <folder>/<window name>.png; a failed save fails the row.
        QVERIFY(window->grab().save(QStringLiteral("%1/%2.png").arg(shots, QLatin1String(entry.name))));
        window->hide();
    }

    // The measurement runs after any screenshot, so the window may already have been shown once.
    const QSize least = leastSize(window);
    qInfo("%s: least %d x %d", entry.name, least.width(), least.height());
    // The failure text reports the size the window needs, for example "frmClienti needs 1300 x
    // 700".
    QVERIFY2(least.width() <= kScreenWidth && least.height() <= kUsableHeight,
             qPrintable(QStringLiteral("%1 needs %2 x %3").arg(QLatin1String(entry.name)).arg(least.width())
                            .arg(least.height())));
}

void WindowsTest::nothingCutOff_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QSize>("screen");
    // Every window is tried on both a 1280x720 and a 1366x768 screen, giving rows such as
    // "frmClienti 1366x768".
    for (int i = 0; i < windowCases().size(); ++i) {
        for (const QSize screen : {QSize(1280, 720), QSize(1366, 768)}) {
            QTest::addRow("%s %dx%d", windowCases()[i].name, screen.width(), screen.height()) << i << screen;
        }
    }
}

// Laid out on the screen, maximised windows at the usable size of it, every
// control of every window lies wholly inside its window: bars reflow rather
// than run past the edge.
void WindowsTest::nothingCutOff()
{
    QFETCH(int, index);
    QFETCH(QSize, screen);
    const WindowCase &entry = windowCases()[index];
    QWidget *window = entry.make(*m_windows);
    std::unique_ptr<QWidget> owned(entry.persistent ? nullptr : window);
    // At 1280x720 this gives 1280 x 650; at 1366x768 it gives 1366 x 698.
    const QSize usable(screen.width(), screen.height() - (kScreenHeight - kUsableHeight));
    // A maximised window takes the usable part of the screen (here set by
    // hand: the test screen is not the one measured).
    window->setWindowState(Qt::WindowNoState);
    // A window that is not maximised is shrunk or grown to its size hint by adjustSize.
    if (entry.maximised)
        window->setGeometry(QRect(QPoint(0, 0), usable));
    else
        window->adjustSize();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The window itself must first fit the usable area before its controls are looked at.
    QVERIFY2(window->width() <= usable.width() && window->height() <= usable.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(window->width()).arg(window->height())));

    const QRect whole = window->rect();
    int checked = 0;
    // Only visible buttons, line edits, combo boxes and labels are checked; containers and other
    // widgets are passed over.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window) || !(qobject_cast<QAbstractButton *>(control)
                                               || qobject_cast<QLineEdit *>(control)
                                               || qobject_cast<QComboBox *>(control)
                                               || qobject_cast<QLabel *>(control)))
            continue;
        bool scrolled = false;
        // The walk goes up through the parents up to the window, looking for any scroll area.
        for (QWidget *p = control->parentWidget(); p && p != window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        // Controls inside a scroll area may lie beyond its viewport and still be reachable, so
        // they are not checked.
        if (scrolled)
            continue;
        // The control's rectangle is mapped into window coordinates so that it can be tested
        // against the window's own rect.
        const QRect place(control->mapTo(window, QPoint(0, 0)), control->size());
        QVERIFY2(whole.contains(place), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(control->objectName())
                                                       .arg(place.x()).arg(place.y()).arg(place.width())
                                                       .arg(place.height())));
        // A control squeezed to zero width or height fits the window but cannot be seen, so it
        // fails too.
        QVERIFY2(control->width() > 0 && control->height() > 0, qPrintable(control->objectName()));
        ++checked;
    }
    // At least one control must be checked, so that a window with nothing visible cannot pass.
    QVERIFY(checked > 0);

    // Buttons side by side never touch.
    QList<QRect> buttons;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isVisibleTo(window))
            buttons.append(QRect(button->mapTo(window, QPoint(0, 0)), button->size()));
    }
    for (int i = 0; i < buttons.size(); ++i) {
        for (int j = 0; j < buttons.size(); ++j) {
            const QRect &a = buttons[i];
            const QRect &b = buttons[j];
            // Only pairs that overlap vertically are checked, with a starting at or left of b.
            // QRect::right() is left + width - 1, so a.right() = 99 and b.left() = 104 give a gap
            // of 104 - 99 - 1 = 4, which passes.
            if (i == j || a.bottom() < b.top() || b.bottom() < a.top() || a.left() > b.left())
                continue;
            QVERIFY2(b.left() - a.right() - 1 >= 4,
                     qPrintable(QStringLiteral("%1 px between buttons").arg(b.left() - a.right() - 1)));
        }
    }
    // Hidden before the next row, because persistent windows outlive the slot.
    window->hide();
}

void WindowsTest::escapeCloses_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("results");
    for (int i = 0; i < windowCases().size(); ++i) {
        const WindowCase &entry = windowCases()[i];
        // Main windows such as frmAvvio or frmClienti are not closed by Escape, so they get no
        // row.
        if (!entry.subsidiary)
            continue;
        QTest::newRow(entry.name) << i << false;
        // The two search windows, frmTrovaClienti and frmTrovaRegistro, also get a second row in
        // which the search has run first.
        if (QByteArray(entry.name).startsWith("frmTrova"))
            QTest::newRow(QByteArray(entry.name).append(" after Cerca").constData()) << i << true;
    }
}

// Escape closes every subsidiary window as its cancel or close button
// would, wherever the focus stands when the window opens.
void WindowsTest::escapeCloses()
{
    QFETCH(int, index);
    QFETCH(bool, results);
    const WindowCase &entry = windowCases()[index];
    // The cost summary menu's date labels get values before the window is built; frmRiepCosti and
    // frmGrafico are built with that menu as parent.
    m_windows->frmMenuRiepCosti->lblDataInizio->setText(QStringLiteral("01/01/2024"));
    m_windows->frmMenuRiepCosti->lblDataFine->setText(QStringLiteral("31/12/2024"));
    QWidget *window = entry.make(*m_windows);
    std::unique_ptr<QWidget> owned(entry.persistent ? nullptr : window);
    window->show();
    window->activateWindow();
    // The window must be active so that it has a focus widget for the key to go to.
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (results) {
        auto *search = qobject_cast<SearchWindow *>(window);
        QVERIFY(search);
        // Running the search shows the results panel, which can move the focus away from where the
        // window opened.
        search->btnCercaClick();
        QVERIFY(search->panContainer->isVisible());
    }
    // Escape goes to whichever widget has the focus, so closing must work from there and not only
    // from the window itself.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus && focus->window() == window, entry.name);
    QTest::keyClick(focus, Qt::Key_Escape);
    // On failure the message names the class of the widget that held the focus.
    QVERIFY2(!window->isVisible(), qPrintable(QString::fromLatin1(focus->metaObject()->className())));
    // A dialog must end as Rejected, the same as pressing its cancel button.
    if (auto *dialog = qobject_cast<QDialog *>(window))
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Closing must not show any message or question through the fake interaction.
    QVERIFY(m_ui->messages.isEmpty());
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"

#include "app/Avvio.h"
#include "app/CambiaPassword.h"
#include "app/Guida.h"
#include "app/Info.h"
#include "app/Password.h"
#include "app/Splash.h"
#include "app/WindowSet.h"
#include "checks/Carta.h"
#include "checks/CodFisc.h"
#include "checks/Iban.h"
#include "checks/PartitaIVA.h"
#include "customers/AllegaCartella.h"
#include "customers/Cartella.h"
#include "customers/Clienti.h"
#include "export/ExpClienti.h"
#include "export/ExpRegistro.h"
#include "lists/Ricontatta.h"
#include "lists/SearchWindow.h"
#include "lists/Sospese.h"
#include "lists/TrovaClienti.h"
#include "lists/TrovaRegistro.h"
#include "register/Calendario.h"
#include "register/Registro.h"
#include "register/StampaRegistro.h"
#include "summary/MenuRiepCosti.h"
#include "summary/RiepCosti.h"

#include "FakeInteraction.h"
#include "TestFolder.h"

#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The smallest screen a shop's laptop has today, less a task bar (40) and
// a title bar (30): what a window may take and still show everything.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kUsableHeight = kScreenHeight - 40 - 30;

struct WindowCase {
    const char *name;
    // Builds the window; persistent windows come from the window set and
    // are not deleted.
    std::function<QWidget *(WindowSet &)> make;
    bool persistent;
    bool maximised;
    // A window opened from another one, closed by its cancel or close button.
    bool subsidiary = true;
};

const QList<WindowCase> &windowCases()
{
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
    };
    return cases;
}

// The least size the window can be given and still lay out all it holds:
// a fixed window's own size, a resizable one's minimum, and for a layout
// whose height depends on its width, the height it needs at the screen's
// width.
QSize leastSize(QWidget *window)
{
    window->ensurePolished();
    if (QLayout *layout = window->layout())
        layout->activate();
    QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    if (window->hasHeightForWidth())
        least.setHeight(qMax(least.height(), window->heightForWidth(qMax(least.width(), kScreenWidth))));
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
    void escapeCloses_data();
    void escapeCloses();

private:
    std::unique_ptr<TestFolder> m_folder;
    std::unique_ptr<FakeInteraction> m_ui;
    std::unique_ptr<WindowSet> m_windows;
};

void WindowsTest::init()
{
    m_folder = std::make_unique<TestFolder>();
    m_ui = std::make_unique<FakeInteraction>();
    m_windows = std::make_unique<WindowSet>();
}

void WindowsTest::cleanup()
{
    m_windows.reset();
    m_ui.reset();
    m_folder.reset();
}

void WindowsTest::everyWindowFits_data()
{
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
    std::unique_ptr<QWidget> owned(entry.persistent ? nullptr : window);
    QCOMPARE(window->objectName(), QLatin1String(entry.name));
    QVERIFY(window->isWindow());

    // Screenshots for a person to look at, when asked for.
    const QString shots = qEnvironmentVariable("QUORVIA_SHOTS");
    if (!shots.isEmpty()) {
        if (entry.maximised)
            window->setGeometry(QRect(0, 0, kScreenWidth, kUsableHeight));
        else
            window->adjustSize();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::qWait(50);
        QVERIFY(window->grab().save(QStringLiteral("%1/%2.png").arg(shots, QLatin1String(entry.name))));
        window->hide();
    }

    const QSize least = leastSize(window);
    QVERIFY2(least.width() <= kScreenWidth && least.height() <= kUsableHeight,
             qPrintable(QStringLiteral("%1 needs %2 x %3").arg(QLatin1String(entry.name)).arg(least.width())
                            .arg(least.height())));
}

void WindowsTest::escapeCloses_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("results");
    for (int i = 0; i < windowCases().size(); ++i) {
        const WindowCase &entry = windowCases()[i];
        if (!entry.subsidiary)
            continue;
        QTest::newRow(entry.name) << i << false;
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
    m_windows->frmMenuRiepCosti->lblDataInizio->setText(QStringLiteral("01/01/2024"));
    m_windows->frmMenuRiepCosti->lblDataFine->setText(QStringLiteral("31/12/2024"));
    QWidget *window = entry.make(*m_windows);
    std::unique_ptr<QWidget> owned(entry.persistent ? nullptr : window);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    if (results) {
        auto *search = qobject_cast<SearchWindow *>(window);
        QVERIFY(search);
        search->btnCercaClick();
        QVERIFY(search->panContainer->isVisible());
    }
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus && focus->window() == window, entry.name);
    QTest::keyClick(focus, Qt::Key_Escape);
    QVERIFY2(!window->isVisible(), qPrintable(QString::fromLatin1(focus->metaObject()->className())));
    if (auto *dialog = qobject_cast<QDialog *>(window))
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QVERIFY(m_ui->messages.isEmpty());
}

QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"

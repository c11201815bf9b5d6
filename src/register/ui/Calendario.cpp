#include "register/ui/Calendario.h"

#include "app/Formats.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/HandBack.h"
#include "app/ui/SlotGuard.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCalendario::TfrmCalendario(QWidget *parent)
    : QDialog(parent)
{
    Formats::apply();
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(QStringLiteral(" Importazione data"));
    FixedWindow::setUp(this, FixedWindow::Centre::OverOpener);

    auto *caption = new QLabel(QStringLiteral("Importare una data:"));
    caption->setObjectName(QStringLiteral("lblCampo001"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);

    calAppuntamenti = new QCalendarWidget;
    calAppuntamenti->setObjectName(QStringLiteral("calAppuntamenti"));
    calAppuntamenti->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    calAppuntamenti->setFirstDayOfWeek(Qt::Monday);
    calAppuntamenti->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calAppuntamenti->setGridVisible(true);
    // Days are chosen with the arrows, Page Up and Page Down and the month
    // and year of the bar: the calendar's own typed dates could show and give
    // days no card can hold. Only years of four digits can be reached.
    calAppuntamenti->setDateEditEnabled(false);
    calAppuntamenti->setDateRange(QDate(1000, 1, 1), QDate(9999, 12, 31));
    calAppuntamenti->setSelectedDate(QDate::currentDate());

    btnImportaData = new QPushButton(QStringLiteral("Importa"));
    btnImportaData->setObjectName(QStringLiteral("btnImportaData"));
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"));
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    // Enter on a button presses it; Enter or a double-click on a day of the
    // calendar imports that day.
    for (QPushButton *button : {btnImportaData, btnAnnulla}) {
        button->setAutoDefault(true);
        button->setMinimumWidth(100);
    }
    SlotGuard::connect(btnImportaData, &QPushButton::clicked, this, &TfrmCalendario::btnImportaDataClick);
    SlotGuard::connect(btnAnnulla, &QPushButton::clicked, this, &TfrmCalendario::btnAnnullaClick);
    SlotGuard::connect(calAppuntamenti, &QCalendarWidget::activated, this, &TfrmCalendario::btnImportaDataClick);

    lblMemory = new QLabel(QStringLiteral("lblMemory"), this);
    lblMemory->setObjectName(QStringLiteral("lblMemory"));
    lblMemory->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImportaData);
    buttons->addWidget(btnAnnulla);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(8);
    layout->addWidget(caption);
    layout->addWidget(calAppuntamenti);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(calAppuntamenti, btnImportaData);
    setTabOrder(btnImportaData, btnAnnulla);
    calAppuntamenti->setFocus();
}

void TfrmCalendario::startAt(const QDate &date)
{
    if (date.isValid())
        calAppuntamenti->setSelectedDate(date);
}

void TfrmCalendario::btnImportaDataClick()
{
    // The marker is compared whole and with case: one that names neither
    // date field is a programming error, and the window stays open.
    const Caller field = CallerMarker::parse(lblMemory->text());
    if (field != Caller::RegistroDataDoc && field != Caller::RegistroData)
        HandBack::wrongCaller(this, field);
    const QDate chosen = calAppuntamenti->selectedDate();
    if (!chosen.isValid())
        return;
    HandBack::opener<HandBack::Date>(this).putDate(field, Formats::dateText(chosen));
    accept();
}

void TfrmCalendario::btnAnnullaClick()
{
    reject();
}

void TfrmCalendario::keyPressEvent(QKeyEvent *event)
{
    // Escape is "Annulla".
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        btnAnnullaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmCalendario::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

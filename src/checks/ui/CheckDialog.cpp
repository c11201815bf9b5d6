/*
 * Builds the window the identifier checks share and routes the check to the subclass. The
 * constructor sets out the icon, the instruction and the field above a button row, wires Controlla
 * to the pure virtual btnControllaClick and Chiudi to close, and applies the check theme in the
 * colour given. A subclass takes the field through field() and picks its typing rule with
 * trimUpperField or digitKeysOnly. After construction it may fill the free grid row and the button
 * slot with addPanel and addButton. The program's own show focuses the field, and the event filter
 * turns Enter in the field into a Controlla click.
 */
#include "checks/ui/CheckDialog.h"

#include "app/ui/FieldGuard.h"
#include "app/Formats.h"
#include "app/ui/FixedWindow.h"
#include "app/ui/LineEdits.h"
#include "app/ui/KeyFilter.h"
#include "app/Text.h"
#include "app/ui/SlotGuard.h"
#include "app/ui/Theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

CheckDialog::CheckDialog(const Look &look, QWidget *parent)
    : QDialog(parent)
    , m_typedLimit(look.typedLimit)
{
    Formats::apply();
    setObjectName(QLatin1String(look.objectName));
    setWindowTitle(QString::fromUtf8(look.caption));
    FixedWindow::setUp(this, FixedWindow::Centre::OnScreen);

    auto *picture = new QLabel(QString::fromUtf8(look.symbol));
    picture->setObjectName(QStringLiteral("imgIcona"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setFixedSize(56, 56);

    lblTitolo = new QLabel(QString::fromUtf8(look.instruction));
    lblTitolo->setObjectName(QStringLiteral("lblTitolo"));

    m_field = new QLineEdit;
    m_field->setObjectName(QLatin1String(look.fieldName));
    // What the user types is capped; a longer text put in by the opener
    // stays whole.
    FieldGuard::limitTyped(m_field, look.typedLimit);
    m_field->setMinimumWidth(360);
    m_field->installEventFilter(this);

    btnControlla = new QPushButton(QStringLiteral("Controlla"));
    btnControlla->setObjectName(QStringLiteral("btnControlla"));
    btnChiudi = new QPushButton(QStringLiteral("Chiudi"));
    btnChiudi->setObjectName(QStringLiteral("btnChiudi"));
    SlotGuard::connect(btnControlla, &QPushButton::clicked, this, &CheckDialog::btnControllaClick);
    SlotGuard::connect(btnChiudi, &QPushButton::clicked, this, &CheckDialog::btnChiudiClick);

    auto *buttons = m_buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(btnControlla);
    buttons->addWidget(btnChiudi);

    auto *grid = m_grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 14);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(10);
    // The picture spans rows 0 and 1, so the instruction and the field sit beside it in column 1.
    grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(lblTitolo, 0, 1);
    grid->addWidget(m_field, 1, 1);
    // Row 2 stays free for a panel (addPanel).
    grid->addLayout(buttons, 3, 0, 1, 2);
    // With SetFixedSize the dialog takes the layout's size hint, so the user cannot resize it and
    // a panel shown or grown later changes its size.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_field, btnControlla);
    setTabOrder(btnControlla, btnChiudi);
    Theme::apply(this, Theme::Look::Check, QColor(look.colour));
}

void CheckDialog::trimUpperField()
{
    // Trimmed first, then upper-cased: " ab12 " becomes "AB12".
    replaceText(m_field, Text::upperAscii(Text::trimmed(m_field->text())));
}

void CheckDialog::digitKeysOnly()
{
    // Qt runs the filter installed last first, so this key rule sees each key before the dialog's
    // own Enter handling in eventFilter.
    m_field->installEventFilter(new DigitKeyFilter(false, m_field));
    FieldGuard::acceptOnly(m_field, FieldInput::Accepts::Digits);
}

void CheckDialog::addPanel(QWidget *panel)
{
    m_grid->addWidget(panel, 2, 1);
}

void CheckDialog::addButton(QPushButton *button)
{
    // Inserting at Controlla's index puts the button just left of it; a second call lands between
    // the first added button and Controlla.
    m_buttons->insertWidget(m_buttons->indexOf(btnControlla), button);
    // Chained after Chiudi, so the added button is last in tab order although it stands before
    // Controlla.
    setTabOrder(btnChiudi, button);
}

void CheckDialog::FormShow()
{
    m_field->setFocus(Qt::OtherFocusReason);
}

void CheckDialog::btnChiudiClick()
{
    close();
}

void CheckDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as on a restore; only the program's own
    // show moves focus to the field.
    if (event->spontaneous())
        return;
    FormShow();
}

bool CheckDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // The first Enter runs the check, as "Controlla" would.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnControlla->setFocus(Qt::TabFocusReason);
            btnControlla->click();
            // Returning true consumes the key, so QDialog does not act on the same Enter a second
            // time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

#pragma once

#include "app/CallerMarker.h"

#include <QStringList>
#include <QWidget>

#include <stdexcept>

// What a subsidiary window may do to the card window that opened it. Each
// hand-back is a small interface that the card windows implement; the list,
// search, attachment and date-picker windows see only these, never a card
// window itself. The card window is the subsidiary's opener (its parent).
namespace HandBack {

// Shows a stored customer card with its CardPosition.
class CustomerCard {
public:
    virtual void ShowCustomerCard(const QStringList &record, qint64 position) = 0;

protected:
    ~CustomerCard() = default;
};

// Shows a stored register card with its CardPosition.
class RegisterCard {
public:
    virtual void ShowRegisterCard(const QStringList &record, qint64 position) = 0;

protected:
    ~RegisterCard() = default;
};

// Takes a customer's name and codice fiscale (a register card importing a
// customer).
class Customer {
public:
    virtual void putCustomer(const QString &name, const QString &codFisc) = 0;

protected:
    ~Customer() = default;
};

// Takes a date "dd/mm/yyyy" into the date field the caller names
// (Caller::RegistroData or Caller::RegistroDataDoc).
class Date {
public:
    virtual void putDate(Caller field, const QString &date) = 0;

protected:
    ~Date() = default;
};

// Takes the six attachment texts: three file names, then three descriptions.
class Attachments {
public:
    virtual void putAttachments(const QStringList &texts) = 0;

protected:
    ~Attachments() = default;
};

// The personal data of a customer card, which the codice fiscale windows
// read, compare with a code and fill.
class PersonalData {
public:
    enum class Item { Name, BirthDate, BirthTown, BirthProvince, Sex, CodFisc };
    virtual QString personalField(Item item) const = 0;
    virtual void putPersonalField(Item item, const QString &text) = 0;

protected:
    ~PersonalData() = default;
};

// The opener of a subsidiary window, seen through one hand-back. An opener
// that offers none is a programming error: std::logic_error.
template <class Target>
Target &opener(const QWidget *subsidiary)
{
    if (auto *target = dynamic_cast<Target *>(subsidiary->parentWidget()))
        return *target;
    throw std::logic_error(
        QStringLiteral("Errore interno: la finestra \"%1\" non pu\u00F2 restituire i dati a chi l'ha aperta.")
            .arg(subsidiary->objectName())
            .toStdString());
}

// A caller that this subsidiary window does not serve: a programming error.
[[noreturn]] inline void wrongCaller(const QWidget *subsidiary, Caller caller)
{
    throw std::logic_error(
        QStringLiteral("Errore interno: la finestra \"%1\" non serve il riferimento \"%2\".")
            .arg(subsidiary->objectName(), CallerMarker::text(caller))
            .toStdString());
}

} // namespace HandBack

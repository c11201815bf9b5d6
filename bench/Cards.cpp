/*
 * Builds made-up customer cards and register cards as lists of field texts for the benchmark. A
 * Generator keeps one 64-bit state, moved on by a fixed step and scrambled by mix(); each draw in
 * customer() and taking() takes the next value, so every card depends on all the draws made before
 * it. Name, sex, birth, town and tax code come from person(), which hashes only the index, so a
 * register card can name a customer that customer() also produced. Skewed picks favour the front
 * of each table, so a few surnames, towns, services and customers dominate. Amounts are built in
 * cents, written with comma decimals, and completed by Money::balance.
 */
#include "Cards.h"

#include "customers/CustomerRecord.h"
#include "register/Money.h"
#include "register/RegisterRecord.h"

#include <iterator>

namespace BenchCards {

namespace {

// These tables are read through skewed picks, which favour entries near the front, so their order
// shapes what is common in the archives.
const char *const kSurnames[] = {
    "Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano", "Colombo", "Ricci", "Marino",
    "Greco", "Bruno", "Gallo", "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo",
    "Lombardi", "Moretti", "Barbieri", "Fontana", "Santoro", "Mariani", "Rinaldi", "Caruso",
    "Ferrara", "Galli", "Martini", "Leone", "Longo", "Gentile", "Martinelli", "Vitale", "Lombardo",
    "Serra", "Coppola", "De Santis", "D'Angelo", "Marchetti", "Parisi", "Villa", "Conte", "Ferraro",
    "Ferri", "Fabbri", "Bianco", "Marini", "Grasso", "Valentini", "Messina", "Sala", "De Angelis",
    "Gatti", "Pellegrini", "Palumbo", "Sanna", "Farina", "Rizzi", "Monti", "Cattaneo", "Morelli",
    "Amato", "Silvestri", "Mazza", "Testa", "Grassi", "Pellegrino", "Carbone", "Giuliani",
};

const char *const kMen[] = {
    "Mario", "Giuseppe", "Giovanni", "Antonio", "Luigi", "Francesco", "Marco", "Andrea", "Paolo",
    "Alessandro", "Luca", "Stefano", "Roberto", "Davide", "Matteo", "Lorenzo", "Simone",
    "Federico", "Riccardo", "Nicola", "Salvatore", "Vincenzo", "Pietro", "Claudio", "Fabio",
};

const char *const kWomen[] = {
    "Maria", "Anna", "Giulia", "Francesca", "Laura", "Chiara", "Sara", "Elena", "Paola",
    "Valentina", "Alessandra", "Martina", "Silvia", "Federica", "Elisa", "Roberta", "Cristina",
    "Giorgia", "Barbara", "Rosa", "Lucia", "Teresa", "Angela", "Monica", "Daniela",
};

struct Town {
    const char *name;
    const char *province;
    const char *postcode;
    // The tax code copies these four characters unchanged after the date part.
    const char *code; // the codice fiscale's town code
};

const Town kTowns[] = {
    {"Roma", "RM", "00100", "H501"},         {"Milano", "MI", "20100", "F205"},
    {"Napoli", "NA", "80100", "F839"},       {"Torino", "TO", "10100", "L219"},
    {"Palermo", "PA", "90100", "G273"},      {"Genova", "GE", "16100", "D969"},
    {"Bologna", "BO", "40100", "A944"},      {"Firenze", "FI", "50100", "D612"},
    {"Bari", "BA", "70100", "A662"},         {"Catania", "CT", "95100", "C351"},
    {"Venezia", "VE", "30100", "L736"},      {"Verona", "VR", "37100", "L781"},
    {"Messina", "ME", "98100", "F158"},      {"Padova", "PD", "35100", "G224"},
    {"Trieste", "TS", "34100", "L424"},      {"Brescia", "BS", "25100", "B157"},
    {"Parma", "PR", "43100", "G337"},        {"Taranto", "TA", "74100", "L049"},
    {"Prato", "PO", "59100", "G999"},        {"Modena", "MO", "41100", "F257"},
    {"Reggio Calabria", "RC", "89100", "H224"}, {"Perugia", "PG", "06100", "G478"},
    {"Livorno", "LI", "57100", "E625"},      {"Ravenna", "RA", "48100", "H199"},
    {"Cagliari", "CA", "09100", "B354"},     {"Foggia", "FG", "71100", "D643"},
    {"Rimini", "RN", "47900", "H294"},       {"Salerno", "SA", "84100", "H703"},
    {"Ferrara", "FE", "44100", "D548"},      {"Sassari", "SS", "07100", "I452"},
    {"Latina", "LT", "04100", "E472"},       {"Monza", "MB", "20900", "F704"},
    {"Pescara", "PE", "65100", "G482"},      {"Bergamo", "BG", "24100", "A794"},
    {"Forl\u00EC", "FC", "47100", "D704"},   {"Trento", "TN", "38100", "L378"},
    {"Vicenza", "VI", "36100", "L840"},      {"Terni", "TR", "05100", "L117"},
    {"Bolzano", "BZ", "39100", "A952"},      {"Novara", "NO", "28100", "F952"},
    {"Piacenza", "PC", "29100", "G535"},     {"Ancona", "AN", "60100", "A271"},
    {"Udine", "UD", "33100", "L483"},        {"Arezzo", "AR", "52100", "A390"},
    {"Lecce", "LE", "73100", "E506"},        {"Como", "CO", "22100", "C933"},
    {"Citt\u00E0 di Castello", "PG", "06012", "C745"}, {"Cant\u00F9", "CO", "22063", "B639"},
    {"Patern\u00F2", "CT", "95047", "G371"}, {"Frascati", "RM", "00044", "D773"},
};

const char *const kStreets[] = {
    "Via Roma", "Via Garibaldi", "Corso Vittorio Emanuele", "Via Mazzini", "Piazza del Duomo",
    "Via Dante Alighieri", "Viale Europa", "Via Cavour", "Via Giuseppe Verdi", "Via Marconi",
    "Via della Repubblica", "Via XX Settembre", "Largo San Francesco", "Via dei Mille",
};

struct Service {
    const char *code;
    const char *kind;
    const char *text;
    // The usual price in whole euro; taking() scales it to between 60% and 140%, in cents.
    int typical; // euro
};

const Service kServices[] = {
    {"SRV-101", "Servizio", "Taglio e piega", 35},
    {"SRV-102", "Servizio", "Colore e trattamento ristrutturante", 70},
    {"CNS-201", "Consulenza", "Consulenza fiscale annuale", 450},
    {"CNS-202", "Consulenza", "Dichiarazione dei redditi modello 730", 120},
    {"MAN-301", "Manutenzione", "Manutenzione ordinaria caldaia a gas", 90},
    {"MAN-302", "Manutenzione", "Riparazione elettrodomestici", 110},
    {"MAN-303", "Manutenzione", "Revisione auto e cambio olio", 180},
    {"PRD-401", "Prodotto", "Pneumatici invernali (treno completo)", 520},
    {"SRV-103", "Servizio", "Pulizia uffici mensile", 300},
    {"SRV-104", "Servizio", "Servizio fotografico per cerimonia", 1200},
    {"SRV-105", "Servizio", "Lezioni private di inglese (pacchetto 10 ore)", 250},
    {"SRV-106", "Servizio", "Visita veterinaria e vaccinazione", 65},
    {"MAN-304", "Manutenzione", "Installazione condizionatore a parete", 850},
    {"PRD-402", "Prodotto", "Fornitura pellet (50 sacchi)", 320},
    {"CNS-203", "Consulenza", "Pratica catastale e visura", 150},
    {"SRV-107", "Servizio", "Assistenza informatica a domicilio", 80},
};

const char *const kPayments[] = {
    "Contanti", "Bonifico bancario", "Carta di credito", "Bancomat", "Assegno bancario",
    "Bonifico a 30 giorni data fattura",
};

const char *const kNotes[] = {
    "Preferisce essere contattato al mattino.",
    "Cliente abituale, applicare lo sconto fedelt\u00E0.",
    "Pagamento a 30 giorni concordato con l'amministrazione.",
    "Chiedere sempre conferma dell'appuntamento il giorno prima.",
    "Segnalato da un altro cliente.",
    "Ha richiesto la fattura elettronica.",
};

const char *const kQuestions[] = {
    "Attende il preventivo per il nuovo impianto.",
    "Da richiamare per fissare il prossimo appuntamento.",
    "Sollecitare i documenti mancanti per la pratica.",
    "Verificare il rinnovo della tessera.",
};

// The last entry is empty, so about one register card in five has no details.
const char *const kDetails[] = {
    "Intervento eseguito presso il domicilio del cliente.",
    "Materiale fornito dal negozio, garanzia di 24 mesi.",
    "Lavoro concluso in giornata, nessun ricambio necessario.",
    "Seconda uscita per completare il lavoro.",
    "",
};

// One letter per month, indexed by month minus 1, used as the month letter in the tax code.
const char kMonths[] = "ABCDEHLMPRST";

// Each xor-shift and each multiplication by an odd constant can be undone, so different inputs
// always give different outputs, and the same input always gives the same output.
std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Pads to two digits: 7 gives "07"; 123 stays "123".
QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The first three consonants of a name, then its vowels, then X.
QString codePart(const QString &name)
{
    QString consonants;
    QString vowels;
    for (const QChar c : name.toUpper()) {
        if (c < u'A' || c > u'Z')
            continue;
        (QStringLiteral("AEIOU").contains(c) ? vowels : consonants) += c;
    }
    return (consonants + vowels + QStringLiteral("XXX")).left(3);
}

// Name, sex and codice fiscale of customer `index`: a pure function of the
// index, so that the register cards can name the customers they belong to.
struct Person {
    QString name;
    QString sex;
    QString taxCode;
    int birthYear;
    int birthMonth;
    int birthDay;
    int town;
};

// The element count of an array, as an int.
template <typename T, size_t N>
int count(const T (&)[N])
{
    return int(N);
}

// Uses its own hash state seeded from the index, not the Generator, so the same index always
// yields the same person whatever was drawn before.
Person person(int index)
{
    std::uint64_t h = mix(std::uint64_t(index) + 0x9e3779b97f4a7c15ULL);
    // Takes the top 53 bits as a fraction u in [0,1). The skewed form squares it, so half of all
    // picks land in the first quarter of the table, because u < 0.5 gives u² < 0.25.
    const auto pick = [&h](int n, bool skew) {
        h = mix(h);
        const double u = double(h >> 11) / double(1ULL << 53);
        return int((skew ? u * u : u) * n);
    };
    Person p;
    const QString surname = QString::fromUtf8(kSurnames[pick(count(kSurnames), true)]);
    const bool woman = pick(2, false) == 1;
    const QString given = QString::fromUtf8(woman ? kWomen[pick(count(kWomen), false)]
                                                  : kMen[pick(count(kMen), false)]);
    p.name = surname + QLatin1Char(' ') + given;
    p.sex = woman ? QStringLiteral("F") : QStringLiteral("M");
    // Years 1940 to 2004 and days 1 to 28, so every month accepts the day without a calendar
    // check.
    p.birthYear = 1940 + pick(65, false);
    p.birthMonth = 1 + pick(12, false);
    p.birthDay = 1 + pick(28, false);
    p.town = pick(count(kTowns), true);
    // 3 + 3 + 2 + 1 + 2 + 4 + 1 = 16 characters. Women get 40 added to the day, so day 5 becomes
    // "45". The final letter is random, not computed from the rest.
    p.taxCode = codePart(surname) + codePart(given) + two(p.birthYear % 100)
                + QLatin1Char(kMonths[p.birthMonth - 1]) + two(p.birthDay + (woman ? 40 : 0))
                + QLatin1String(kTowns[p.town].code) + QLatin1Char(char('A' + pick(26, false)));
    return p;
}

QString amount(int cents, bool asTyped)
{
    // Whole euro amounts typed without leaving the field keep no decimals: 1200 cents gives "12".
    if (asTyped && cents % 100 == 0)
        return QString::number(cents / 100); // saved without leaving the field
    // Example: 1205 cents gives "12,05".
    return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

Generator::Generator(std::uint64_t seed)
    : m_state(seed)
{
}

std::uint64_t Generator::next()
{
    m_state += 0x9e3779b97f4a7c15ULL;
    return mix(m_state);
}

// Takes the top 53 bits modulo n, so n must be above 0; the result is in 0..n-1.
int Generator::below(int n)
{
    return int((next() >> 11) % std::uint64_t(n));
}

// The same squared fraction as person()'s skewed pick, drawn from this generator; the result is in
// 0..n-1.
int Generator::skewed(int n)
{
    const double u = double(next() >> 11) / double(1ULL << 53);
    return int(u * u * n);
}

bool Generator::chance(int percent)
{
    // below(100) gives 0..99, so chance(30) is true for 30 of the 100 values.
    return below(100) < percent;
}

QString Generator::digits(int count)
{
    QString text(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i)
        text[i] = QLatin1Char(char('0' + below(10)));
    return text;
}

// February always has 28 days. Example: month 2 and a draw of 27 give day 28, so "28/02/2020" for
// year 2020.
QString Generator::date(int firstYear, int lastYear)
{
    const int year = firstYear + below(lastYear - firstYear + 1);
    const int month = 1 + below(12);
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int day = 1 + below(days[month - 1]);
    return two(day) + QLatin1Char('/') + two(month) + QLatin1Char('/') + QString::number(year);
}

// Every field starts empty and only some are filled. Each card takes its values from the shared
// sequence, so adding or reordering a draw changes every later card. Bench reuses a kept folder by
// file size alone, so such a change would still reuse archives written before it.
QStringList Generator::customer(int index)
{
    using namespace CustomerRecord;
    const Person p = person(index);
    const Town &born = kTowns[p.town];
    // 70% of customers live in their birth town; the rest get a skewed pick, which can also land
    // on the birth town.
    const Town &lives = kTowns[chance(70) ? p.town : skewed(count(kTowns))];
    QStringList v;
    v.reserve(FieldCount);
    for (int i = 0; i < FieldCount; ++i)
        v.append(QString());
    // 8% are firms. Their name drops the last word of the person's name, the given name, and adds
    // a service kind and " S.r.l.". Their birth fields, sex, tax code and document stay empty.
    const bool firm = chance(8);
    v[Cliente] = firm ? p.name.section(QLatin1Char(' '), 0, -2) + QStringLiteral(" ")
                            + QString::fromUtf8(kServices[below(count(kServices))].kind)
                            + QStringLiteral(" S.r.l.")
                      : p.name;
    v[DataNasc] = firm ? QString() : two(p.birthDay) + QLatin1Char('/') + two(p.birthMonth)
                                         + QLatin1Char('/') + QString::number(p.birthYear);
    v[ComuneNasc] = firm ? QString() : QString::fromUtf8(born.name);
    v[ProvNasc] = firm ? QString() : QString::fromUtf8(born.province);
    v[Sesso] = firm ? QString() : p.sex;
    v[Recapito] = QStringLiteral("3") + digits(2) + QLatin1Char(' ') + digits(7);
    v[IndirizzoRes] = QString::fromUtf8(kStreets[below(count(kStreets))]) + QLatin1Char(' ')
                      + QString::number(1 + below(180));
    v[ProvRes] = QString::fromUtf8(lives.province);
    v[ComuneRes] = QString::fromUtf8(lives.name);
    v[CapRes] = QString::fromUtf8(lives.postcode);
    v[Estremi] = QString::fromUtf8(kPayments[below(count(kPayments))]);
    if (chance(40))
        v[TelCasa] = QStringLiteral("0") + digits(1) + QLatin1Char(' ') + digits(7);
    if (chance(20))
        v[TelUff] = QStringLiteral("0") + digits(2) + QLatin1Char(' ') + digits(6);
    // Half of the cards repeat the contact number as the mobile number.
    v[TelCel] = chance(50) ? v[Recapito] : QString();
    if (chance(5))
        v[Fax] = QStringLiteral("0") + digits(2) + QLatin1Char(' ') + digits(6);
    if (chance(75)) {
        QString mail = p.name.toLower();
        mail.replace(QLatin1Char(' '), QLatin1Char('.'));
        mail.remove(QLatin1Char('\''));
        // The suffix is the index modulo 97, so two people of the same name usually get different
        // addresses.
        v[Email] = mail + QString::number(index % 97) + QStringLiteral("@esempio.it");
    }
    v[CodFisc] = firm ? QString() : p.taxCode;
    if (chance(30)) {
        v[Carta] = QStringLiteral("4") + digits(15);
        // Expiry months 01 to 12 and years 25 to 30.
        v[ScadeCarta] = two(1 + below(12)) + QLatin1Char('/') + QString::number(25 + below(6));
    }
    if (firm || chance(10))
        v[PartitaIva] = digits(11);
    if (chance(35))
        v[Iban] = QStringLiteral("IT") + digits(2) + QLatin1Char(char('A' + below(26))) + digits(22);
    if (!firm) {
        v[Documento] = (chance(70) ? QStringLiteral("Carta d'identit\u00E0 ") : QStringLiteral("Patente "))
                       + QLatin1Char(char('A' + below(26))) + QLatin1Char(char('A' + below(26)))
                       + digits(7);
        v[EnteRil] = QStringLiteral("Comune di ") + QString::fromUtf8(lives.name);
        v[DataRil] = date(2014, 2024);
    }
    v[Servizi] = QString::fromUtf8(kServices[skewed(count(kServices))].text);
    if (chance(30))
        v[Servizi] += QStringLiteral(", ") + QString::fromUtf8(kServices[below(count(kServices))].text);
    v[Tariffa] = chance(20) ? QStringLiteral("Convenzione soci, sconto 10%") : QStringLiteral("Tariffa standard");
    if (chance(40))
        v[Tessera] = QStringLiteral("T-") + digits(6);
    // 15% are flagged for recontact, and each of them gets a question. 5% of the others get one
    // without the flag.
    const bool recontact = chance(15);
    if (recontact || chance(5))
        v[Questioni] = QString::fromUtf8(kQuestions[below(count(kQuestions))]);
    if (chance(45))
        v[Note] = QString::fromUtf8(kNotes[below(count(kNotes))]);
    v[Ricontatta] = Flag::fromChecked(recontact);
    if (chance(6)) {
        v[File01] = QStringLiteral("documento_%1.pdf").arg(index + 1);
        v[Desc01] = QStringLiteral("Copia del documento d'identit\u00E0");
    }
    return v;
}

QStringList Generator::taking(int index, int customers)
{
    using namespace RegisterRecord;
    // A skewed index, so low-numbered customers get most takings. person() matches customer()'s
    // name and tax code, except for firms, whose takings carry the person's name and tax code
    // rather than the firm's.
    const Person p = person(skewed(customers)); // regular customers come back often
    const Service &s = kServices[skewed(count(kServices))];
    QStringList v;
    v.reserve(FieldCount);
    for (int i = 0; i < FieldCount; ++i)
        v.append(QString());
    const QString when = date(FirstYear, LastYear);
    // The year is the date's last four characters, then the index plus 1 in six digits. Example:
    // index 41 dated "03/07/2021" gives "2021/000042".
    v[NumDoc] = when.right(4) + QLatin1Char('/') + QStringLiteral("%1").arg(index + 1, 6, 10, QLatin1Char('0'));
    // 15% of takings leave the document date empty, though Data always holds the date.
    v[DataDoc] = chance(85) ? when : QString();
    v[Cliente] = p.name;
    v[CodFisc] = p.taxCode;
    v[Data] = when;
    v[Codice] = QString::fromUtf8(s.code);
    v[Tipologia] = QString::fromUtf8(s.kind);
    v[Servizi] = QString::fromUtf8(s.text);
    v[Dettagli] = QString::fromUtf8(kDetails[below(count(kDetails))]);
    // Example: a usual price of 35 with a draw of 40 gives 35 × 100 = 3500 cents, "35,00". The
    // largest product, 1200 × 140 × 79 in the deposit below, still fits an int.
    const int due = s.typical * (60 + below(81)); // 60% to 140% of the usual price, in cents
    const bool open = chance(18);
    // Open accounts pay 0–79% of the due amount, cut down to whole euro. Example: 3500 × 50 / 100
    // = 1750, then /100 gives 17 and ×100 gives 1700, "17,00". Other takings are paid in full.
    const int deposit = open ? due * below(80) / 100 / 100 * 100 : due;
    // The balance is left empty and Money::balance returns the three amounts that fill the fields.
    // In 5% of takings the due amount is written as typed.
    Money::Amounts amounts{amount(due, chance(5)), amount(deposit, false), QString()};
    amounts = Money::balance(amounts);
    v[Dovuto] = amounts.due;
    v[Acconto] = amounts.deposit;
    v[Saldo] = amounts.balance;
    if (chance(25))
        v[Note] = QString::fromUtf8(kNotes[below(count(kNotes))]);
    // The settle flag matches the partial deposit above, so the accounts-to-settle list has open
    // takings to show.
    v[DaSaldare] = Flag::fromChecked(open);
    if (chance(4)) {
        v[File01] = QStringLiteral("fattura_%1.pdf").arg(index + 1);
        v[Desc01] = QStringLiteral("Fattura emessa");
    }
    return v;
}

} // namespace BenchCards

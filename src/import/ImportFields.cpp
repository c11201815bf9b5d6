/*
 * Maps the columns of a file to the fields of a customer or register card. Each archive has a
 * table of headings per target key; build turns it into Targets carrying the layout field, the
 * name part and the province field, and targets caches one list per archive. recognise normalises
 * each cell of the first row (lower case, accents dropped, other signs turned into single blanks),
 * looks it up in the table and decides whether that row is a header. layoutKey gives a string that
 * identifies a file's column layout by its headings or column count.
 */
#include "import/ImportFields.h"

#include "customers/CustomerRecord.h"
#include "register/RegisterRecord.h"

#include <QHash>

namespace ImportFields {

namespace {

// Except for Cognome and Nome, key is also the layout's field name, which build looks up.
struct Heading {
    const char *key;
    const char *headings; // normalised, separated by "|"
};

// Each target with the headings that name it. The program's own export
// titles come first.
const Heading CustomerHeadings[] = {
    {"Cliente", "cliente|cognome e nome|nome e cognome|ragione sociale|denominazione|nominativo|intestatario|"
                "azienda|ditta|societa|name|full name|customer|customer name|company|company name"},
    {"Cognome", "cognome|surname|last name|family name"},
    {"Nome", "nome|first name|given name"},
    {"DataNasc", "data di nascita|data nascita|nato il|nata il|date of birth|birth date|birthday"},
    {"ComuneNasc", "comune di nascita|luogo di nascita|comune stato estero di nascita|citta di nascita|"
                   "place of birth|birthplace"},
    {"ProvNasc", "provincia di nascita|prov nascita|prov di nascita"},
    {"Sesso", "sesso|sex|gender"},
    {"Recapito", "tel preferenziale|telefono preferenziale|recapito|recapito telefonico|telefono|tel|"
                 "numero di telefono|phone|telephone|phone number"},
    {"IndirizzoRes", "indirizzo di residenza|indirizzo|via|indirizzo e numero civico|sede|sede legale|address|"
                     "street|street address"},
    {"ComuneRes", "comune di residenza|citta|comune|localita|paese|city|town"},
    {"ProvRes", "provincia|prov|pr|sigla provincia|provincia di residenza|province|county|state"},
    {"CapRes", "cap|c a p|codice postale|zip|zip code|postal code|postcode"},
    {"Estremi", "modalita di pagamento|pagamento|metodo di pagamento|payment|payment method"},
    {"TelCasa", "tel casa|telefono casa|telefono abitazione|home phone"},
    {"TelUff", "tel ufficio|telefono ufficio|telefono lavoro|work phone|office phone|business phone"},
    {"TelCel", "tel cellulare|cellulare|cell|telefono cellulare|mobile|mobile phone|cell phone"},
    {"Fax", "fax|numero fax"},
    {"Email", "e mail|email|mail|posta elettronica|indirizzo email|indirizzo e mail|pec|e mail pec|"
              "email address"},
    {"CodFisc", "codice fiscale|cf|c f|cod fisc|cod fiscale|tax code|fiscal code"},
    {"Carta", "carta di credito n|carta di credito|numero carta|credit card|card number"},
    {"ScadeCarta", "scadenza|scadenza carta|expiry|expiry date"},
    {"PartitaIva", "partita iva|p iva|piva|part iva|iva|vat|vat number|vat no|vat id"},
    {"Iban", "iban|codice iban|coordinate bancarie"},
    {"Documento", "tipo e numero documento|documento|documento di identita|id document"},
    {"EnteRil", "ente di rilascio|rilasciato da"},
    {"DataRil", "data di rilascio|data rilascio"},
    {"Servizi", "prodotti o servizi richiesti|prodotti o servizi abitualmente richiesti|servizi|prodotti"},
    {"Tariffa", "tariffa applicata|tariffa|listino"},
    {"Tessera", "tessera n|tessera|numero tessera|tessera numero|membership"},
    {"Questioni", "questioni in sospeso|questioni|sospesi"},
    {"Note", "note|notes|annotazioni|commenti|osservazioni|comments|remarks"},
    {"Ricontatta", "da ricontattare|ricontattare|ricontatta"},
};

// A heading's target is the first entry whose list holds it, and entry order is the order of the
// targets and so the numbers a Mapping stores. Headings must already be in normalised form, since
// the lookup compares them exactly.
const Heading RegisterHeadings[] = {
    {"NumDoc", "documento n|numero documento|n documento|num doc|nr documento|fattura|n fattura|"
               "numero fattura|fattura n|ricevuta|n ricevuta|scontrino|invoice|invoice number|document number"},
    {"DataDoc", "data emissione|data documento|data fattura|data ricevuta|invoice date"},
    {"Cliente", "cliente|nominativo|ragione sociale|denominazione|cognome e nome|nome e cognome|customer|"
                "customer name|name"},
    {"Cognome", "cognome|surname|last name"},
    {"Nome", "nome|first name"},
    {"CodFisc", "codice fiscale|cf|c f|cod fisc|cod fiscale|tax code|fiscal code"},
    {"Data", "data operazione|data|data vendita|data prestazione|date"},
    {"Codice", "codice prodotto o servizio|codice|codice prodotto|codice servizio|cod|articolo|code|product code|"
               "sku"},
    {"Tipologia", "tipologia|tipo|categoria|category|type"},
    {"Servizi", "prodotto o servizio fornito|descrizione|prodotto|servizio|prestazione|description|product|item"},
    {"Dettagli", "dettagli|dettaglio|details"},
    {"Dovuto", "totale dovuto|importo|totale|dovuto|prezzo|importo totale|amount|total|price"},
    {"Acconto", "acconto|anticipo|pagato|versato|deposit|paid"},
    {"Saldo", "saldo|da pagare|residuo|balance"},
    {"Note", "note|notes|annotazioni|commenti"},
    {"DaSaldare", "conto da saldare|da saldare|non pagato"},
};

QString label(Archive archive, const QString &key)
{
    static const QHash<QString, QString> customer = {
        {"Cliente", "Cliente (nome o ragione sociale)"}, {"Cognome", "Cliente: cognome"},
        {"Nome", "Cliente: nome"}, {"DataNasc", "Data di nascita"},
        {"ComuneNasc", "Comune di nascita (con la sigla della provincia)"}, {"ProvNasc", "Provincia di nascita"},
        {"Sesso", "Sesso"}, {"Recapito", "Telefono preferenziale"}, {"IndirizzoRes", "Indirizzo"},
        {"ComuneRes", "Comune di residenza (con la sigla della provincia)"}, {"ProvRes", "Provincia di residenza"},
        {"CapRes", "CAP"}, {"Estremi", "Modalit\u00E0 di pagamento"}, {"TelCasa", "Tel. casa"},
        {"TelUff", "Tel. ufficio"}, {"TelCel", "Tel. cellulare"}, {"Fax", "Fax"}, {"Email", "E-mail"},
        {"CodFisc", "Codice fiscale"}, {"Carta", "Carta di credito n."}, {"ScadeCarta", "Scadenza carta"},
        {"PartitaIva", "Partita IVA"}, {"Iban", "IBAN"}, {"Documento", "Tipo e numero documento"},
        {"EnteRil", "Ente di rilascio"}, {"DataRil", "Data di rilascio"},
        {"Servizi", "Prodotti o servizi richiesti"}, {"Tariffa", "Tariffa applicata"}, {"Tessera", "Tessera n."},
        {"Questioni", "Questioni in sospeso"}, {"Note", "Note"}, {"Ricontatta", "Da ricontattare (S\u00EC/No)"},
    };
    static const QHash<QString, QString> takings = {
        {"NumDoc", "Documento n."}, {"DataDoc", "Data emissione"}, {"Cliente", "Cliente"},
        {"Cognome", "Cliente: cognome"}, {"Nome", "Cliente: nome"}, {"CodFisc", "Codice fiscale"},
        {"Data", "Data operazione"}, {"Codice", "Codice prodotto o servizio"}, {"Tipologia", "Tipologia"},
        {"Servizi", "Prodotto o servizio fornito"}, {"Dettagli", "Dettagli"}, {"Dovuto", "Totale dovuto"},
        {"Acconto", "Acconto"}, {"Saldo", "Saldo"}, {"Note", "Note"}, {"DaSaldare", "Conto da saldare (S\u00EC/No)"},
    };
    // An unknown key gives an empty label.
    return (archive == Archive::Customers ? customer : takings).value(key);
}

std::vector<Target> build(Archive archive)
{
    std::vector<Target> result;
    const bool customers = archive == Archive::Customers;
    const RecordLayout &layout = customers ? CustomerRecord::layout() : RegisterRecord::layout();
    const auto add = [&](const Heading &heading) {
        const QString key = QString::fromLatin1(heading.key);
        Target target{heading.key, label(archive, key), -1, 0, -1};
        // Cognome and Nome have no field of their own: they feed parts 1 and 2 of Cliente, which
        // convert joins after part 0.
        if (key == QLatin1String("Cognome") || key == QLatin1String("Nome")) {
            target.field = layout.indexOf(QStringLiteral("Cliente"));
            target.part = key == QLatin1String("Cognome") ? 1 : 2;
        } else {
            target.field = layout.indexOf(key);
        }
        // Town targets name the province field where convert puts a code split off the town.
        if (customers && key == QLatin1String("ComuneNasc"))
            target.provinceField = CustomerRecord::ProvNasc;
        if (customers && key == QLatin1String("ComuneRes"))
            target.provinceField = CustomerRecord::ProvRes;
        // Every key other than Cognome and Nome must be a field of the layout.
        Q_ASSERT(target.field >= 0);
        result.push_back(target);
    };
    if (customers)
        for (const Heading &heading : CustomerHeadings)
            add(heading);
    else
        for (const Heading &heading : RegisterHeadings)
            add(heading);
    return result;
}

const Heading *headingsOf(Archive archive, size_t *count)
{
    if (archive == Archive::Customers) {
        *count = sizeof(CustomerHeadings) / sizeof(Heading);
        return CustomerHeadings;
    }
    *count = sizeof(RegisterHeadings) / sizeof(Heading);
    return RegisterHeadings;
}

} // namespace

const std::vector<Target> &targets(Archive archive)
{
    // Each list is built once, on first use, and the reference stays valid for the program's life.
    static const std::vector<Target> customers = build(Archive::Customers);
    static const std::vector<Target> takings = build(Archive::Register);
    return archive == Archive::Customers ? customers : takings;
}

// A linear search; the index returned is the target's position in its heading table, -1 for an
// unknown key.
int targetOfKey(Archive archive, const QString &key)
{
    const auto &all = targets(archive);
    for (size_t i = 0; i < all.size(); ++i)
        if (key == QLatin1String(all[i].key))
            return int(i);
    return -1;
}

QString normalisedHeading(const QString &heading)
{
    bool ascii = true;
    for (const QChar c : heading)
        ascii = ascii && c.unicode() < 0x80;
    // NFKD splits "à" into "a" and a combining accent, which the loop drops as a non-spacing mark:
    // "Città di nascita" becomes "citta di nascita". Pure ASCII skips the normalisation.
    const QString decomposed = (ascii ? heading : heading.normalized(QString::NormalizationForm_KD)).toLower();
    QString result;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Every sign becomes a blank: "E-mail" gives "e mail" and "C.A.P." gives "c a p".
        result += c.isLetterOrNumber() ? c : QLatin1Char(' ');
    }
    // Runs of blanks shrink to one and the ends are trimmed.
    return result.simplified();
}

int targetOfHeading(Archive archive, const QString &heading)
{
    const QString name = normalisedHeading(heading);
    // A blank heading, or one of signs only, matches nothing.
    if (name.isEmpty())
        return -1;
    size_t count = 0;
    const Heading *headings = headingsOf(archive, &count);
    for (size_t i = 0; i < count; ++i) {
        const QStringList names = QString::fromLatin1(headings[i].headings).split(QLatin1Char('|'));
        if (names.contains(name))
            return targetOfKey(archive, QString::fromLatin1(headings[i].key));
    }
    return -1;
}

Mapping recognise(Archive archive, const QStringList &firstRow)
{
    Mapping mapping;
    int named = 0;
    for (const QString &cell : firstRow) {
        const int target = targetOfHeading(archive, cell);
        mapping.columns.push_back(target);
        named += target >= 0 ? 1 : 0;
    }
    // A header needs two matching cells, or one when the file has a single column; one match among
    // several columns, as a data cell reading "Note" might give, is taken as data.
    mapping.headerRow = named >= 2 || (named == 1 && firstRow.size() == 1);
    if (!mapping.headerRow)
        std::fill(mapping.columns.begin(), mapping.columns.end(), -1);
    return mapping;
}

QString layoutKey(Archive archive, const QStringList &firstRow, bool headerRow)
{
    QString key = archive == Archive::Customers ? QStringLiteral("clienti") : QStringLiteral("registro");
    // A file without headings is known only by its column count, as in "registro|colonne:5".
    if (!headerRow)
        return key + QStringLiteral("|colonne:") + QString::number(firstRow.size());
    for (const QString &cell : firstRow)
        key += QLatin1Char('|') + normalisedHeading(cell);
    return key;
}

} // namespace ImportFields

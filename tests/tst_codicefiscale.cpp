// Reading and making a codice fiscale, against codes worked out by hand from
// the decree's rules, and the Belfiore table behind the places.
#include "checks/Belfiore.h"
#include "checks/CodiceFiscale.h"

#include <QtTest>

using namespace CodiceFiscale;

namespace {

// Every figure below holds on this day.
const QDate kToday(2026, 12, 13);

// Accepts only the exact "dd/MM/yyyy" form, so every row must write its date that way. Any other
// text gives an invalid QDate.
QDate day(const char *text)
{
    return QDate::fromString(QLatin1String(text), QStringLiteral("dd/MM/yyyy"));
}

} // namespace

// Each foo_data slot fills a table that QtTest runs through its paired foo slot, once per row;
// QFETCH reads the current row's columns by name and type.
class TestCodiceFiscale : public QObject {
    Q_OBJECT
private slots:
    void table();
    void decodings_data();
    void decodings();
    void computeReadRoundTrip_data();
    void computeReadRoundTrip();
    void notDecoded_data();
    void notDecoded();
    void letters_data();
    void letters();
    void splitName_data();
    void splitName();
    void readDate_data();
    void readDate();
    void disagreements_data();
    void disagreements();
    void filledOnlyWhereEmpty();
    void lookupByName_data();
    void lookupByName();
};

// A place counts as abroad first; otherwise a null `to` means it has no end date and is still
// current. Any place with an end date is former.
void TestCodiceFiscale::table()
{
    // The resource is there and whole: current and former municipalities,
    // foreign states.
    const QVector<Belfiore::Place> &all = Belfiore::places();
    int current = 0, former = 0, abroad = 0;
    for (const Belfiore::Place &p : all) {
        if (p.abroad())
            ++abroad;
        else if (p.to.isNull())
            ++current;
        else
            ++former;
    }
    // The bounds are loose rather than exact counts, so a table update that adds or ends a few
    // municipalities does not break the test.
    QVERIFY2(current > 7800 && current < 8200, qPrintable(QString::number(current)));
    QVERIFY2(former > 1500, qPrintable(QString::number(former)));
    QVERIFY2(abroad > 200, qPrintable(QString::number(abroad)));
    // Looks codes up as of kToday. Z999 must give an empty result rather than a place.
    QCOMPARE(Belfiore::placeOf(QStringLiteral("H501"), kToday)->display(), QStringLiteral("Roma (RM)"));
    QCOMPARE(Belfiore::placeOf(QStringLiteral("Z110"), kToday)->display(), QStringLiteral("Francia (stato estero)"));
    QVERIFY(!Belfiore::placeOf(QStringLiteral("Z999"), kToday));
}

// Codes made by hand: surname and name letters, the year, the month letter,
// the day (plus 40 for women), the place and the check letter.
void TestCodiceFiscale::decodings_data()
{
    // The column order here must match the order in which the row lambda streams its values.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QChar>("sex");
    QTest::addColumn<QString>("placeCode");
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("omocodia");

    // Code and place code are Latin-1, while names are UTF-8 so accents survive. An empty place
    // marks a code absent from the table, and omocodia defaults to 0 for ordinary codes.
    const auto row = [](const char *tag, const char *code, const char *surname, const char *name, const char *birth,
                        char sex, const char *placeCode, const QString &place, int omocodia = 0) {
        QTest::newRow(tag) << QString::fromLatin1(code) << QString::fromUtf8(surname) << QString::fromUtf8(name)
                           << day(birth) << QChar(QLatin1Char(sex)) << QString::fromLatin1(placeCode) << place
                           << omocodia;
    };
    // Traced: RSS from the consonants of Rossi, MRA from Mario, 80 for the year, A for January, 01
    // for the day, H501 for the place, then check letter U.
    row("man, day 1, January", "RSSMRA80A01H501U", "Rossi", "Mario", "01/01/1980", 'M', "H501", "Roma (RM)");
    // The day field 71 is 31 plus 40, which marks a woman.
    row("woman, day 31 (71), December", "BNCNNA75T71F205N", "Bianchi", "Anna", "31/12/1975", 'F', "F205",
        "Milano (MI)");
    // Fo has one consonant and one vowel, so it is padded with X to FOX. Ida gives D then the
    // vowels, DIA; the day 41 is 1 plus 40.
    row("woman, day 1 (41), February, abroad", "FOXDIA90B41Z110W", "Fo", "Ida", "01/02/1990", 'F', "Z110",
        "Francia (stato estero)");
    // Giuseppe has four consonants (G S P P), so the name takes the first, third and fourth, GPP,
    // unlike a surname.
    row("man, day 31, March, four consonants", "VRDGPP62C31F839B", "Verdi", "Giuseppe", "31/03/1962", 'M', "F839",
        "Napoli (NA)");
    // Bellagio appears under A744 here and M335 in the next row; which one is right depends on the
    // birth date, checked by inUseOn below.
    row("April, code before the town changed it", "DLCMRC01D15A744U", "De Luca", "Marco", "15/04/2001", 'M', "A744",
        "Bellagio (CO)");
    row("May, code after the town changed it", "DLLFNC19E60M335F", "Dalla Valle", "Francesca", "20/05/2019", 'F',
        "M335", "Bellagio (CO)");
    // A code of a town later merged away must still resolve when the birth date falls before the
    // merger.
    row("June, town merged later", "RSSGUO85H10D005E", "Russo", "Ugo", "10/06/1985", 'M', "D005",
        "Corigliano Calabro (CS)");
    row("July, abroad", "SPSLCU99L05Z112X", "Esposito", "Luca", "05/07/1999", 'M', "Z112", "Germania (stato estero)");
    row("August", "RCCCHR70M52L219E", "Ricci", "Chiara", "12/08/1970", 'F', "L219", "Torino (TO)");
    row("September", "RMNPLA55P23G273K", "Romano", "Paolo", "23/09/1955", 'M', "G273", "Palermo (PA)");
    row("October", "GLLSRA88R70D612T", "Gallo", "Sara", "30/10/1988", 'F', "D612", "Firenze (FI)");
    row("November, year of the last century", "CNTLGU44S11A662A", "Conti", "Luigi", "11/11/1944", 'M', "A662",
        "Bari (BA)");
    // A leap day in 2000 is valid; the same date in 2001 is rejected in notDecoded.
    row("29 February 2000", "RSSMRA00B29H501Y", "Rossi", "Mario", "29/02/2000", 'M', "H501", "Roma (RM)");
    // A well-formed code whose place is not in the table still decodes; only the place stays
    // empty.
    row("unknown place", "NRELNE91C42Z999L", "Neri", "Elena", "02/03/1991", 'F', "Z999", QString());
    // Omocodia, one more digit at each step, from the last one leftwards.
    const char *const omocodic[] = {"RSSMRA80A01H50MM", "RSSMRA80A01H5LMX", "RSSMRA80A01HRLMS", "RSSMRA80A0MHRLMK",
                                    "RSSMRA80ALMHRLMV", "RSSMRA8LALMHRLMG", "RSSMRAULALMHRLMD"};
    // Level n replaces n digits counting from the right, and every level decodes to the same
    // person as the base code.
    for (int level = 1; level <= 7; ++level)
        row(qPrintable(QStringLiteral("omocodia %1").arg(level)), omocodic[level - 1], "Rossi", "Mario",
            "01/01/1980", 'M', "H501", "Roma (RM)", level);
}

void TestCodiceFiscale::decodings()
{
    QFETCH(QString, code);
    QFETCH(QDate, birth);
    QFETCH(QChar, sex);
    QFETCH(QString, placeCode);
    QFETCH(QString, place);
    QFETCH(int, omocodia);
    // The code is lowered before reading, so read must accept lower case and hand back the
    // canonical upper-case code, as the next comparison demands.
    const std::optional<Decoding> d = read(code.toLower(), kToday);
    QVERIFY(d);
    QCOMPARE(d->code, code);
    QCOMPARE(d->birth, birth);
    QCOMPARE(d->sex, sex);
    QCOMPARE(d->placeCode, placeCode);
    QCOMPARE(d->omocodia, omocodia);
    // For an unknown place, describe names the missing code instead of a place.
    if (place.isEmpty()) {
        QVERIFY(!d->place);
        QVERIFY(describe(*d).contains(QStringLiteral(
            "Luogo di nascita: sconosciuto (il codice Z999 non \u00E8 nell'elenco dei comuni e degli stati esteri)")));
    } else {
        QVERIFY(d->place);
        QCOMPARE(d->place->display(), place);
        // Matching the place by the day it was in use is what tells A744 from M335 for Bellagio.
        QVERIFY(d->place->inUseOn(birth));
        QVERIFY(describe(*d).contains(QStringLiteral("Luogo di nascita: ") + place));
    }
    // The first line of describe is always the birth date, in dd/MM/yyyy.
    QCOMPARE(describe(*d).first(), QStringLiteral("Data di nascita: ") + birth.toString(QStringLiteral("dd/MM/yyyy")));
    // Omocodic codes end their description by naming the base code they derive from.
    if (omocodia > 0)
        QVERIFY(describe(*d).last().contains(QStringLiteral("codice di base RSSMRA80A01H501U")));
}

void TestCodiceFiscale::computeReadRoundTrip_data()
{
    // Runs the same rows as decodings, so every hand-made code is also rebuilt from the person's
    // data.
    decodings_data();
}

void TestCodiceFiscale::computeReadRoundTrip()
{
    QFETCH(QString, code);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QFETCH(QDate, birth);
    QFETCH(QChar, sex);
    QFETCH(QString, placeCode);
    QFETCH(int, omocodia);
    // compute never produces omocodia, so for omocodic rows it must equal the base code that read
    // derives. assemble, given the read parts and the level, must rebuild the exact original code.
    const QString computed = compute({surname, name, birth, sex, placeCode});
    const std::optional<Decoding> d = read(code, kToday);
    QVERIFY(d);
    QCOMPARE(d->baseCode(), computed);
    QCOMPARE(assemble(d->letters, d->year, d->month, d->dayCode, d->placeCode, d->omocodia), code);
    // Reading the computed code gives back the same person with omocodia 0 and the same letters.
    const std::optional<Decoding> again = read(computed, kToday);
    QVERIFY(again);
    QCOMPARE(again->birth, birth);
    QCOMPARE(again->sex, sex);
    QCOMPARE(again->placeCode, placeCode);
    QCOMPARE(again->omocodia, 0);
    QCOMPARE(again->letters, d->letters);
    // Fetched only so the row columns match; the value is not needed.
    Q_UNUSED(omocodia);
}

void TestCodiceFiscale::notDecoded_data()
{
    // Each row breaks exactly one rule: check letter, length, month letter, day range, calendar,
    // order of omocodia substitutions, a letter where no substitution is allowed, or a blank.
    QTest::addColumn<QString>("code");
    QTest::newRow("check letter wrong") << "RSSMRA80A01H501V";
    QTest::newRow("15 characters") << "RSSMRA80A01H501";
    QTest::newRow("empty") << "";
    QTest::newRow("no month F") << "RSSMRA80F01H501G";
    QTest::newRow("day 32") << "RSSMRA80A32H501C";
    QTest::newRow("day 00") << "RSSMRA80A00H501V";
    QTest::newRow("30 February") << "RSSMRA80B30H501X";
    QTest::newRow("29 February 2001") << "RSSMRA01B29H501Z";
    // A letter in the year while the later digits are still digits breaks the right-to-left order
    // of substitutions.
    QTest::newRow("omocodia not from the right") << "RSSMRA8LA01H501F";
    QTest::newRow("letter outside omocodia") << "RSSMRA80A01H5A1U";
    QTest::newRow("blank inside") << "RSSMRA80A01H50 U";
}

void TestCodiceFiscale::notDecoded()
{
    QFETCH(QString, code);
    QVERIFY(!read(code, kToday));
}

void TestCodiceFiscale::letters_data()
{
    // Surname and name letters differ only for four or more consonants. D'Angelo (D N G L) gives
    // DNG as a surname and DGL as a name, skipping the second consonant.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::newRow("Fo") << "Fo" << "FOX" << "FOX";
    // Ugo has one consonant, so G comes first and the vowels U O follow: GUO.
    QTest::newRow("Ugo") << "Ugo" << "GUO" << "GUO";
    QTest::newRow("Ida") << "Ida" << "DIA" << "DIA";
    QTest::newRow("Giuseppe") << "Giuseppe" << "GSP" << "GPP";
    QTest::newRow("De Luca") << "De Luca" << "DLC" << "DLC";
    QTest::newRow("D'Angelo") << "D'Angelo" << "DNG" << "DGL";
    // Accented vowels count as vowels and blanks are skipped. Nicolò René has the consonants N C L
    // R N, giving NCL for a surname and N, L, R for a name.
    QTest::newRow("accents") << "Nicol\u00F2 Ren\u00E9" << "NCL" << "NLR";
    QTest::newRow("one vowel") << "O" << "OXX" << "OXX";
}

void TestCodiceFiscale::letters()
{
    QFETCH(QString, text);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    QCOMPARE(surnameLetters(text), surname);
    QCOMPARE(nameLetters(text), name);
}

void TestCodiceFiscale::splitName_data()
{
    // Extra blanks are collapsed while the case is kept. Particles such as De, Dalla and La stay
    // with the surname, and a single word leaves the name empty.
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("surname");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "Rossi Mario" << "Rossi" << "Mario";
    QTest::newRow("De Luca") << "De Luca Marco" << "De Luca" << "Marco";
    QTest::newRow("Dalla Valle, two names") << "  dalla  Valle Anna Maria " << "dalla Valle" << "Anna Maria";
    QTest::newRow("two particles") << "De La Cruz Juan" << "De La Cruz" << "Juan";
    QTest::newRow("apostrophe") << "D'Angelo Rita" << "D'Angelo" << "Rita";
    QTest::newRow("short names") << "Fo Ida" << "Fo" << "Ida";
    QTest::newRow("one word") << "Rossi" << "Rossi" << "";
}

void TestCodiceFiscale::splitName()
{
    QFETCH(QString, full);
    QFETCH(QString, surname);
    QFETCH(QString, name);
    const SplitName split = CodiceFiscale::splitName(full);
    QCOMPARE(split.surname, surname);
    QCOMPARE(split.name, name);
}

void TestCodiceFiscale::readDate_data()
{
    // A two-digit year resolves against kToday, 13/12/2026. "05" gives 2005 and "80" gives 1980,
    // while 31/12/26 would fall after kToday and so becomes 1926.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("slashes") << "01/03/1980" << QDate(1980, 3, 1);
    QTest::newRow("short") << "1/3/80" << QDate(1980, 3, 1);
    QTest::newRow("hyphens, this century") << "1-3-05" << QDate(2005, 3, 1);
    QTest::newRow("dots") << " 1.3.1980 " << QDate(1980, 3, 1);
    QTest::newRow("month name") << "1 marzo 1980" << QDate(1980, 3, 1);
    QTest::newRow("degree, short month") << "1\u00B0 Mar. 1980" << QDate(1980, 3, 1);
    QTest::newRow("ottobre") << "12 ottobre 1999" << QDate(1999, 10, 12);
    // Eight packed digits are read as ddMMyyyy; the ISO row shows that year-first text is also
    // recognised.
    QTest::newRow("packed") << "01031980" << QDate(1980, 3, 1);
    QTest::newRow("iso") << "1980-03-01" << QDate(1980, 3, 1);
    QTest::newRow("later this year is last century") << "31/12/26" << QDate(1926, 12, 31);
    // An impossible date, plain words or empty text give an invalid QDate rather than a guess.
    QTest::newRow("no such day") << "31/02/1980" << QDate();
    QTest::newRow("words") << "nato a Roma" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestCodiceFiscale::readDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    QCOMPARE(CodiceFiscale::readDate(text, kToday), date);
}

void TestCodiceFiscale::disagreements_data()
{
    // The card's fields come in the order name, date, town, province, sex, as the disagreements
    // call below indexes them.
    QTest::addColumn<QStringList>("card"); // name, date, town, province, sex
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("code");
    const QString code = QStringLiteral("RSSMRA80A01H501U");
    // Case, a short date and lower-case sex still agree. Empty fields raise no line, and reversing
    // surname and name is accepted too.
    QTest::newRow("agrees") << QStringList{"Rossi Mario", "1/1/80", "roma", "rm", "m"} << QStringList() << code;
    QTest::newRow("empty card") << QStringList{"", "", "", "", ""} << QStringList() << code;
    QTest::newRow("name the other way round") << QStringList{"Mario Rossi", "", "", "", ""} << QStringList() << code;
    // Lines come in the order name, date, sex, town, province. The card side is quoted as typed
    // and the code side in canonical form; the name compares letter groups, BNCNNA against RSSMRA.
    QTest::newRow("everything else")
        << QStringList{"Bianchi Anna", "2 gennaio 1980", "Milano", "MI", "F"}
        << QStringList{"Cognome e nome: BNCNNA sulla scheda, RSSMRA nel codice",
                       "Data di nascita: 2 gennaio 1980 sulla scheda, 01/01/1980 nel codice",
                       "Sesso: F sulla scheda, M nel codice",
                       "Comune di nascita: Milano sulla scheda, Roma nel codice",
                       "Provincia di nascita: MI sulla scheda, RM nel codice"} << code;
    // A date that cannot be read is still reported, quoted as typed.
    QTest::newRow("date not a date") << QStringList{"", "primavera", "", "", ""}
                                     << QStringList{"Data di nascita: primavera sulla scheda, 01/01/1980 nel codice"}
                                     << code;
    // The code holds two digits of the year: a card of 1925 agrees with a
    // code read as 2025.
    QTest::newRow("born a century before the year read")
        << QStringList{"Rossi Mario", "01/01/1925", "Roma", "RM", "M"} << QStringList()
        << QStringLiteral("RSSMRA25A01H501L");
}

void TestCodiceFiscale::disagreements()
{
    QFETCH(QStringList, card);
    QFETCH(QStringList, lines);
    QFETCH(QString, code);
    const std::optional<Decoding> d = read(code, kToday);
    QVERIFY(d);
    // The card fields go into CardData positionally, so the column order above must match
    // CardData's.
    QCOMPARE(CodiceFiscale::disagreements({card[0], card[1], card[2], card[3], card[4]}, *d, kToday), lines);
}

void TestCodiceFiscale::filledOnlyWhereEmpty()
{
    const std::optional<Decoding> d = read(QStringLiteral("DLLFNC19E60M335F"), kToday);
    QVERIFY(d);
    const CardData card{QStringLiteral("Dalla Valle Francesca"), QString(), QStringLiteral("Como"), QString(),
                        QStringLiteral(" ")};
    // With replace false, only empty fields are filled: the date, the province, and sex (a lone
    // blank counts as empty). The typed town Como is kept.
    const CardData asked = filled(card, *d, false, kToday);
    QCOMPARE(asked.name, card.name);
    QCOMPARE(asked.birthDate, QStringLiteral("20/05/2019"));
    QCOMPARE(asked.birthTown, QStringLiteral("Como")); // typed by the user: kept
    QCOMPARE(asked.birthProvince, QStringLiteral("CO"));
    QCOMPARE(asked.sex, QStringLiteral("F"));
    const CardData replaced = filled(card, *d, true, kToday);
    QCOMPARE(replaced.birthTown, QStringLiteral("Bellagio"));
    // A card that already agrees is left as typed.
    const CardData agreeing{card.name, QStringLiteral("20 maggio 2019"), QStringLiteral("bellagio"),
                            QStringLiteral("co"), QStringLiteral("f")};
    // A card that already agrees comes back identical, so filled does not reformat its case or
    // date style.
    QVERIFY(filled(agreeing, *d, true, kToday) == agreeing);
    // Nor is a date a century before the one read from the code.
    const std::optional<Decoding> older = read(QStringLiteral("RSSMRA25A01H501L"), kToday);
    QVERIFY(older);
    const CardData born1925{QStringLiteral("Rossi Mario"), QStringLiteral("01/01/1925"), QString(), QString(),
                            QString()};
    // Year 25 in the code is read as 2025, yet a card saying 1925 agrees and is not replaced.
    QCOMPARE(filled(born1925, *older, true, kToday).birthDate, born1925.birthDate);
}

void TestCodiceFiscale::lookupByName_data()
{
    // The birth day picks the code in use then, so the same typed name can lead with A744 or M335.
    // With no date, Milano must still come first.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("firstCode");
    QTest::newRow("old code before the change") << "Bellag" << QDate(2001, 4, 15) << "A744";
    QTest::newRow("new code after it") << "bellagio" << QDate(2019, 5, 20) << "M335";
    QTest::newRow("merged later, found under its old name") << "corigliano calab" << QDate(1985, 6, 10) << "D005";
    QTest::newRow("blanks, hyphens and case aside") << "CORIGLIANO ROSSANO" << QDate(2020, 1, 1) << "M403";
    QTest::newRow("accents and apostrophes aside") << "sant angelo d alife" << QDate(1990, 1, 1) << "I273";
    QTest::newRow("whole name first") << "Roma" << QDate(1980, 1, 1) << "H501";
    QTest::newRow("foreign state") << "francia" << QDate(1990, 2, 1) << "Z110";
    QTest::newRow("no date") << "Milano" << QDate() << "F205";
}

void TestCodiceFiscale::lookupByName()
{
    QFETCH(QString, typed);
    QFETCH(QDate, day);
    QFETCH(QString, firstCode);
    // At most 8 matches are asked for, and the first must be the expected place.
    const QVector<const Belfiore::Place *> found = Belfiore::findByName(typed, day, 8);
    QVERIFY(!found.isEmpty());
    QVERIFY(found.size() <= 8);
    QCOMPARE(found.first()->code, firstCode);
}

// Runs without a QApplication, so nothing here may need widgets.
QTEST_APPLESS_MAIN(TestCodiceFiscale)
#include "tst_codicefiscale.moc"

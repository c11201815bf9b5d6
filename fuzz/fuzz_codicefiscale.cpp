// Codici fiscali as a customer card may hold them: any 16 characters, as
// typed. Reading never crashes; every code read is valid by its check
// letter, and the parts read make the same code again.
//
// Input: the characters of a code, one per byte.
#include "FuzzSupport.h"

#include "app/Text.h"
#include "checks/CodiceFiscale.h"
#include "checks/IdentifierChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64)
        return 0;
    const QString text = Fuzz::latin1(data, size);
    static const QDate today(2026, 12, 13);
    const std::optional<CodiceFiscale::Decoding> d = CodiceFiscale::read(text, today);
    if (!d)
        return 0;
    const QString code = Text::upperAscii(text);
    FUZZ_CHECK(d->code == code);
    FUZZ_CHECK(IdentifierChecks::checkCodFisc(code).outcome == IdentifierChecks::CodFiscResult::Outcome::Valid);
    FUZZ_CHECK(CodiceFiscale::assemble(d->letters, d->year, d->month, d->dayCode, d->placeCode, d->omocodia) == code);
    FUZZ_CHECK(d->birth.isValid() && d->birth <= today);
    FUZZ_CHECK(d->birth.day() == d->dayCode % 40 && d->birth.month() == d->month && d->birth.year() % 100 == d->year);
    // The code without omocodia reads the same.
    const std::optional<CodiceFiscale::Decoding> base = CodiceFiscale::read(d->baseCode(), today);
    FUZZ_CHECK(base && base->omocodia == 0 && base->birth == d->birth && base->placeCode == d->placeCode
               && base->sex == d->sex);
    FUZZ_CHECK(!CodiceFiscale::describe(*d).isEmpty());
    return 0;
}

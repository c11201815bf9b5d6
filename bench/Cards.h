#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// Made-up but lifelike cards for the benchmark: Italian names, towns,
// telephones, codici fiscali, services, flags, amounts and dates spread
// over several years. The same seed gives the same cards on every machine
// (the generator and every choice are spelled out here, nothing depends on
// the standard library's distributions).
namespace BenchCards {

// The years the register cards are dated in.
constexpr int FirstYear = 2019;
constexpr int LastYear = 2024;

class Generator {
public:
    explicit Generator(std::uint64_t seed = 20240615);

    // The 36 texts of customer card number `index` (from 0), as the customer
    // card window would save them.
    QStringList customer(int index);
    // The 20 texts of a register card for one of `customers` customers,
    // with the balance computed as the register card computes it on Save.
    QStringList taking(int index, int customers);

private:
    std::uint64_t next();
    // 0 .. n-1, evenly.
    int below(int n);
    // 0 .. n-1, the first entries far more often (a few surnames and towns
    // are common, most are rare).
    int skewed(int n);
    bool chance(int percent);
    QString digits(int count);
    QString date(int firstYear, int lastYear);

    std::uint64_t m_state;
};

} // namespace BenchCards

#include "records.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/date.h"

namespace qel::datagen {

namespace {

// splitmix64: cheap, and every row gets its own stream from (seed, row).
struct Rng {
  uint64_t s;
  Rng(uint64_t seed, uint32_t row) : s(seed * 0x9E3779B97F4A7C15ull + row) {}
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }
  int between(int lo, int hi) { return lo + static_cast<int>(below(hi - lo + 1)); }
  template <class T, size_t N>
  const T& pick(const std::array<T, N>& a) {
    return a[below(N)];
  }
};

double round_to(double v, int decimals) {
  double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

std::string printf_text(const char* fmt, auto... args) {
  char buf[96];
  std::snprintf(buf, sizeof buf, fmt, args...);
  return buf;
}

// Four characters of a stamp from a running number (62^4 distinct).
std::string stamp(uint32_t n) {
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string out(4, '0');
  for (int k = 3; k >= 0; --k, n /= 62) out[k] = digits[n % 62];
  return out;
}

const std::array<const char*, 16> kNouns = {
    "Śruba",   "Wkręt",  "Nakrętka",  "Podkładka", "Klej",   "Farba",   "Taśma",   "Kabel",
    "Żarówka", "Gwóźdź", "Uszczelka", "Zawias",    "Pędzel", "Wiertło", "Łącznik", "Rura"};
const std::array<const char*, 12> kKinds = {"ocynkowana", "nierdzewna", "biała",      "czarna",
                                            "szara",      "wzmocniona", "mosiężna",   "stalowa",
                                            "miedziana",  "zewnętrzna", "wewnętrzna", "techniczna"};
const std::array<const char*, 5> kUnits = {"szt", "kg", "m", "opak", "l"};
const std::array<int, 4> kVatRates = {23, 23, 8, 5};
const std::array<const char*, 6> kMovements = {"WZ", "FV", "FV", "PA", "PZ", "MM"};
const std::array<const char*, 4> kSellers = {"ADM", "JK", "MN", "EW"};

// Three years of trading from 2022-01-01; row i of n falls on day i*span/n,
// so the file is roughly in date order as a live one is.
Date day_of(uint32_t i, uint32_t n) {
  static const Date first = *Date::from_ymd(2022, 1, 1);
  return first.plus_days(static_cast<int32_t>(uint64_t{i} * 1095 / (n ? n : 1)));
}

DateTime during_work(Date d, Rng& r) {
  return DateTime(d, (7 * 3600 + static_cast<int32_t>(r.below(10 * 3600))) * 1000);
}

std::string clock_text(const DateTime& t, bool seconds) {
  int s = t.msecs() / 1000;
  return seconds ? printf_text("%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60)
                 : printf_text("%02d:%02d", s / 3600, s / 60 % 60);
}

}  // namespace

RowSource goods_rows(const Sizes& s, uint64_t seed) {
  RowSource src;
  src.fields = {"INDEKS",     "NAZWA",    "NAZWA_BRD", "PRODUCENT",  "KOD_PROD", "DOSTAWCA",
                "KOD_DOSTAW", "PKWIU",    "OPAK_JEDN", "JEDN_MIARY", "WAGA",     "MARZA",
                "VAT",        "INFO_1",   "INFO_2",    "ZAMIENNIK",  "ZESTAW",   "KAT_TOW",
                "DATA_REJ",   "TIME_REJ", "USER_REJ"};
  src.row = [s, seed](uint32_t i, std::vector<Value>& out) {
    Rng r(seed, i);
    std::string noun = r.pick(kNouns), kind = r.pick(kKinds);
    int size = r.between(2, 120);
    std::string name = printf_text("%s %s %d mm", noun.c_str(), kind.c_str(), size);
    uint32_t maker = r.below(400) + 1;
    Date reg = day_of(i, s.goods);
    out = {Value(static_cast<int>(i + 1)),
           Value(name),
           Value(name + printf_text(" (%u)", i + 1)),
           Value(printf_text("PRD%03u", maker)),
           Value(printf_text("%03u-%07u", maker, i + 1)),
           Value(static_cast<int>(r.below(500) + 1)),
           Value(printf_text("D%06u", r.below(1000000))),
           Value(printf_text("25.%02u.%02u.0", r.below(99), r.below(99))),
           Value(r.pick(std::array<int, 4>{1, 10, 50, 100})),
           Value(r.pick(kUnits)),
           Value(round_to(r.below(500000) / 10000.0, 4), 4),
           Value(round_to(5 + r.below(45000) / 1000.0, 3), 3),
           Value(r.pick(kVatRates)),
           Value(printf_text("Półka %c-%02u", 'A' + r.below(20), r.below(40))),
           Value(printf_text("EAN %013llu", 5900000000000ull + r.below(99999999))),
           Value(r.below(10) == 0 ? printf_text("%03u-%07u", maker, r.below(s.goods) + 1) : ""),
           Value(r.below(100) == 0 ? "Z" : ""),
           Value(printf_text("K%02u", r.below(30))),
           Value(reg),
           Value(during_work(reg, r)),
           Value(r.pick(kSellers))};
  };
  return src;
}

RowSource turnover_rows(const Sizes& s, uint64_t seed) {
  RowSource src;
  src.fields = {"INDEKS", "SUBKONTO", "ILOSC",   "CENAZ",   "CENAS",      "CENAE",
                "RODZAJ", "NUM_EWID", "DATA",    "GODZINA", "KONTRAHENT", "VAT",
                "STAN",   "TIME_REJ", "KAT_TOW", "U_STAMP"};
  src.row = [s, seed](uint32_t i, std::vector<Value>& out) {
    Rng r(seed, i);
    // About eight lines to a document, the lines of one document on one day.
    uint32_t doc = i / 8;
    Rng d(seed ^ 0xD0C, doc);
    Date day = day_of(i, s.lines);
    DateTime at = during_work(day, d);
    double cost = round_to(0.5 + r.below(200000) / 100.0, 4);
    double qty = round_to(1 + r.below(100000) / 1000.0, 3);
    out = {Value(static_cast<int>(r.below(s.goods) + 1)),
           Value(static_cast<int>(r.below(4))),
           Value(qty, 3),
           Value(cost, 4),
           Value(round_to(cost * 1.3, 4), 4),
           Value(round_to(cost * 1.3 / 4.3, 4), 4),
           Value(d.pick(kMovements)),
           Value(static_cast<int>(doc % 999999 + 1)),
           Value(day),
           Value(clock_text(at, false)),
           Value(static_cast<int>(d.below(s.contractors) + 1)),
           Value(r.pick(kVatRates)),
           Value(round_to(r.below(5000000) / 1000.0, 3), 3),
           Value(at),
           Value(printf_text("K%02u", r.below(30))),
           Value(stamp(i))};
  };
  return src;
}

RowSource sales_header_rows(const Sizes& s, uint64_t seed) {
  RowSource src;
  src.fields = {"MAGAZYN",  "NUM_EWID", "WARTOSC",    "VAT",      "ODBIORCA",
                "NABYWCA",  "PLATNIK",  "PLATNOSC",   "TERMIN",   "ZAPLACONO",
                "DATA_REJ", "GODZINA",  "SPRZEDAWCA", "RODZAJ",   "FAKTURA",
                "ROK",      "DATA",     "DATA_S",     "TIME_REJ", "U_STAMP"};
  src.row = [s, seed](uint32_t i, std::vector<Value>& out) {
    Rng r(seed, i);
    Date day = day_of(i, s.headers);
    // Invoice numbers start again each year.
    uint32_t per_year = s.headers / 3 + 1;
    int year = day.year();
    DateTime at = during_work(day, r);
    double net = round_to(10 + r.below(5000000) / 100.0, 3);
    int buyer = static_cast<int>(r.below(s.contractors) + 1);
    bool cash = r.below(3) == 0;
    out = {Value(1),
           Value(static_cast<int>(i % 999999 + 1)),
           Value(net, 3),
           Value(round_to(net * 0.23, 3), 3),
           Value(buyer),
           Value(buyer),
           Value(buyer),
           Value(cash ? "G" : "P"),
           Value(day.plus_days(cash ? 0 : 14)),
           Value(cash ? round_to(net * 1.23, 3) : 0.0, 3),
           Value(day),
           Value(clock_text(at, true)),
           Value(r.pick(kSellers)),
           Value("F"),
           Value(static_cast<int>(i % per_year + 1)),
           Value(year % 100),
           Value(day),
           Value(day),
           Value(at),
           Value(stamp(i))};
  };
  return src;
}

}  // namespace qel::datagen

// The central bank's rate tables fetched in-process: tables A (average
// rates) and C (buying and selling rates) published from one day to
// another, written as the answer file of the rate window, A lines first.
//
// Safe form: the address is a setting (QEL_NBP_URL for a run, else nbp_url
// of qel.ini beside the program, else the bank's own); HTTPS with the
// certificate checked, plain HTTP only to this machine, or a file: base;
// no redirects, 30 s per request, answers capped in size and read strictly.
// Ranges go in pieces of at most 93 days; a 404 is a range without tables.
// The answer file lies in a private folder of its own (mode 0700) under a
// unique name; any failure leaves no file.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel::prices {

inline constexpr const char* kNbpDefault = "https://api.nbp.pl/api/exchangerates/tables";

// The base address in force.
std::string nbp_base();

struct NbpLine {
  char typ = 'A';
  Date data;
  std::string tabela, waluta, nazwa;  // UTF-8
  double kurs1 = 0, kurs2 = 0;
};

// One answer of the bank (a JSON array of tables); nullopt when it is not
// of that shape.
std::optional<std::vector<NbpLine>> parse_nbp_answer(const std::string& json, char typ);

// The pieces of at most 93 days that cover from..to (none when from > to).
std::vector<std::pair<Date, Date>> nbp_ranges(Date from, Date to);

// Fetches both tables for the range into a new answer file; its path, or
// nullopt after a failure (nothing left behind). The caller removes the
// file and its folder (remove_answer) once it is read.
std::optional<std::filesystem::path> fetch_nbp(Date from, Date to, const std::string& base);
void remove_answer(const std::filesystem::path& file);

}  // namespace qel::prices

// The new product new_ind without its window: the three index allocations,
// the code list and branch stock of a typed producer code, the template of
// the current product, the retail prices and the save with its checks.
//
// Several stations create goods at once: the last lookup of the index and
// the append of the record are made under the catalogue's file lock, and an
// allocation by the parameters reads and rewrites IND_FIR.MEM under it too,
// so two stations never get the same index.
#pragma once
#include <optional>
#include <string>

namespace qel {
class Context;
}

namespace qel::catalogue {

inline constexpr double kLastCandidate = 99999998;
inline constexpr int kCodeListRows = 100;
inline constexpr const char* kCodeList = "KD_TMP";

enum class Allocation { AboveCurrent = 1, ByParameters = 2, LastPlusOne = 3 };

// The proposal of an allocation for `current` (the index of the product CN
// stands on, nullopt without one); `shown` is what the field held, kept
// when no candidate can be tried. Option 2 stores where its scan stopped
// in ind_fir and IND_FIR.MEM. Sets z_ord to 1. The scan walks tag 1 from
// the start over the taken indexes instead of seeking each candidate.
double allocate_index(Context& cx, Allocation option, std::optional<double> current, double shown);

// The current product's index (nullopt when CN stands past its end).
std::optional<double> current_product(Context& cx);

struct NewProduct {
  double indeks = 0;
  std::string nazwa, nazwa_brd, kod_prod, kod_dostaw, jedn_miary = "szt.";
  double vat = 0;
  std::string pkwiu;
  double dostawca = 0;
  std::string grupa = "00", kategoria, producent;
  double gwar = 12;
  std::string info[6];
  std::string flaga;
  bool znacznik = false, zestaw = false, usluga = false;
  bool cena_zl = false, cena_dew = false;
  double netto = 0, brutto = 0, cena_dew_kwota = 0;
  std::string waluta = "EUR";
};

// The form's initial values from the current product (unit, rate, supplier,
// discount group, category).
NewProduct initial_form(Context& cx);
// "pobierz bieżący jako wzór": ticked copies from the current product,
// unticked resets; neither touches the index, producer, info lines, flag,
// boxes or the currency price.
void apply_template(Context& cx, NewProduct& f, bool ticked);

double gross_of(double net, double rate);
double net_of(double gross, double rate);

// The code list KD_TMP of a typed producer code (at most 100 rows in code
// order) and the branch-stock text beside it ("" when ODZ has no row).
void build_code_list(Context& cx, const std::string& typed);
std::string branch_text(Context& cx, const std::string& typed);
// The four supplier name lines joined by blanks; "" for no such supplier.
std::string supplier_text(Context& cx, double code);

enum class SaveStep { Saved, Refused, Stopped };
struct SaveOutcome {
  SaveStep step = SaveStep::Refused;
  std::string focus;  // "nazwa", "nazwa_brd", "kod_prod", "kod_dostaw", "jedn_miary", "vat",
                      // "netto", "cena_dew" or ""
};

// "zapisz": the checks and questions in order, then the record, then the
// stock-card or currency price. On Saved the new record is CN's current one.
SaveOutcome save_product(Context& cx, const NewProduct& f);

// The rate as the rate list writes it: "08", "23", "-1".
std::string rate_entry(double rate);

}  // namespace qel::catalogue

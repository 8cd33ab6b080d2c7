// The posting of a stock document, reachable without its window: the
// window (a script, a test) takes a typed snapshot of the document and
// hands it to StockRegistration, which posts the lines of DOK into the
// warehouse: its number, the register entry, every line onto its stock
// card, batches, turnover line, serial number and currency prices, for a
// purchase the purchase header and the supplier's open orders, and for a
// transfer (MM.) the target leg into the target warehouse.
//
// The document is posted whole or not at all: one DocumentPosting
// (trade/posting/posting_journal.h) holds the posting locks of the
// warehouse (of both warehouses of a transfer, lowest number first) from
// the stock check to the commit and journals every change, with what marks
// the document registered (its header file, its workstation row) written
// inside it; a step that fails undoes it all and the document stays in
// preparation. A production receipt's component issue (RW), a purchase's
// realisation of the supplier's orders and the realisation of the orders of
// the document's customer are written inside the same posting, so a killed
// posting, undone and posted again, has each once.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/date.h"

namespace qel::stock {

// The document as its window holds it at registration.
struct StockDocument {
  int mg = 0;               // the warehouse it is posted into
  int transfer_to = 0;      // MM.: the target warehouse, posted in the same posting
  bool target_leg = false;  // the target leg alone (into mg, quantities negated)
  std::string kind;         // pole_typ: "PZ.", "MM." ...
  Date dt, datas, termin;   // pole_data, pole_datas, pole_termin
  DateTime tm;              // the registration stamp every record carries
  double ktr = 0;
  double customer = 0;  // "Rejestracja": the customer whose orders the lines realise
  std::string dok, uwagi, vin, kom, nrj, system;
  double pozycja = 0, brutto = 0;
  bool dnf = false, own_asset = false, production = false;  // ch_dnf, ch_wlasne, ch_prod
  bool salon = false;  // ch_salon: parts for a vehicle of the showroom
  bool issue = false;  // PW. from production: its components issued in the same posting
  char forma = 0;      // the payment form's letter (lab_forma): 'G', 'P', 'K' ...
  std::vector<std::pair<int, double>> vat;          // rate, VAT (pole_v<rate>)
  std::vector<std::pair<std::string, double>> net;  // rate suffix, net value (pole_n<suffix>)
};

// Why a document cannot be registered as it is: the message (empty when it
// was told already) and the control the focus goes to ("" none).
struct Refusal {
  std::string text, title;
  int seconds = 0;
  std::string focus;
};

// Whether warehouse mg (1..99) has its database in the data folder.
bool target_exists(Context& cx, int mg);

// The number the posting gave the document (the target leg's for a transfer).
struct PostedNumber {
  double number = 0;
  int yy = 0;
  std::string series, suffix;
  double fw = 0, fw_year = 0;  // the internal number of an EU purchase
};

class StockRegistration {
 public:
  StockRegistration(Context& cx, StockDocument document);

  // Posts the document from DOK into the warehouses, which are opened for
  // it (the current one is open again as `back` on return). `registered`
  // runs inside the posting before its commit with the number given; its
  // false undoes the posting. False: nothing is left of the document, the
  // refusal or failure told.
  bool post(int back, const std::function<bool(const PostedNumber&)>& registered = {});

  // An order to a work order (ZL.): a number and a register entry, each
  // line's quantity added to what the work order's item list (ZLP) has
  // ordered; no stock moves. `numbered` hears the number once taken. False
  // when no number or entry could be had (nothing written).
  bool post_work_order(const std::function<void(const PostedNumber&)>& numbered = {});

  // The component issue of a production receipt (PW. from production) as
  // a posting of its own: the RW of the product's components (the first
  // line of DOK, its parts in ZS) at their average cost, their lines added
  // to DOK (status X) and the product's cost per unit. A document posted
  // with `issue` has it inside its own posting instead. False: nothing of
  // it is left, the refusal or failure told.
  bool issue_components(int back);

  const PostedNumber& posted() const { return posted_; }

  // The checks of "Rejestracja" that ask nothing, in their order: the first
  // refusal, or none. `quantity` gets the sum of the lines' quantities once
  // the lines are found sound.
  std::optional<Refusal> refusal(double* quantity = nullptr) const;

 private:
  enum class Issue { Done, Refused, Failed };
  // The issue's writes inside the running posting; Refused: nothing written.
  Issue components();

  Context& cx_;
  StockDocument d_;
  PostedNumber posted_;
};

// The orders of `customer` realised by the lines of DOK: a line taken from
// an order line (rek_part) adds its quantity to that line, when it is still
// the customer's line of that goods; the others realise the customer's open
// lines of their goods, oldest first. Inside a posting the changes are
// journaled and the lines kept locked to its end. False: an order line
// stayed locked by another station past the wait (the posting failed, the
// lock error told). A customer of 0 realises nothing.
bool realise_customer_orders(Context& cx, double customer);

// A purchase's summary by VAT rate, row r (1..16) for the rate suffix
// kRateSuffixes[r - 1]: the 13 taxed rates, then 0 %, not subject and the
// rest. Only the taxed rows carry VAT.
struct VatSummary {
  static constexpr int kRows = 16, kTaxedRows = 13;
  std::array<double, kRows + 1> net{}, vat{};  // by row, [0] unused
  double gross = 0;
};
// The rate of row r (0 for the untaxed rows).
double vat_row_rate(int r);
// What the registration's checks and the purchase summary read of the
// lines in DOK, from one pass over them: taken again only when the table
// has changed since or its area shows its lines otherwise (another order,
// SET DELETED, a filter). "Rejestracja" and "jest ok, rejestruj" each
// check the same lines, and the first sums them too.
struct DocumentLines {
  bool open = false;  // DOK is open
  size_t lines = 0;
  bool zero_index = false;  // a line of goods index 0
  double abs_sum = 0;       // of the lines' quantities
  double least = 0, most = 0;  // the smallest and the largest quantity
  std::vector<double> goods;   // each line's goods index, in the lines' order
  // The same lines' numbers as read, for a posting that reads them again:
  // each line's record, and the table and its count of changes they were
  // read from (a line of that record, the count unchanged, holds them yet).
  struct Numbers {
    uint32_t recno = 0;
    double ilosc = 0, vat = 0, cenar = 0;
  };
  std::vector<Numbers> numbers;
  const void* table = nullptr;
  uint64_t changes = 0;
  std::array<double, VatSummary::kRows + 1> net{};  // each line's value rounded, by row
};
const DocumentLines& document_lines(Context& cx);
// The summary of the lines in DOK: each line's value rounded first, a rate
// without a row counted as not subject.
VatSummary vat_summary(Context& cx);
// Row `row` corrected by hand: the rows down to it stand, and what is left
// of the gross goes whole into the first row below it that `takes`, split
// by its rate; the rows below are 0 and the gross is their sum again.
VatSummary balance_vat(const VatSummary& typed, int row, const std::function<bool(int)>& takes);

// A purchase's other costs spread over the prices paid of its lines in DOK:
// each line's cenar becomes its cenaz raised in proportion (a foreign line's
// cenar is its price before the discount). False, nothing changed, when the
// lines have no worth to bear them. Costs of 0 change nothing.
bool spread_costs(Context& cx, double costs);
// "jest ok, rejestruj": the spread prices become the lines' costs.
void take_spread_costs(Context& cx);

}  // namespace qel::stock

// Registration of a service issue: the marked lines of a ServiceIssue become
// one RW per warehouse (an RWK goes in with negative quantities), posted to
// the stock cards directly, and the issue is recorded on the sibling's side
// (the reservation or returns line, the reservation history, the RW list,
// the order's sum and the car-release request).
//
// Locks: each warehouse's documents are posted under PostingLock (the whole
// MG file); the register entry comes from open_entry; every reservation line
// is read again under its record lock before it is posted, and skipped
// (still marked) when another station changed its issued quantities since
// the list was read. Two stations therefore never post one line twice.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "service/issue/issue_lines.h"

namespace qel {
class Context;
}

namespace qel::service {

struct IssueDocument {
  int magazyn = 0;
  double num_ewid = 0;
  std::string dokument;
  double wart_z = 0, wart_s = 0;
};

// A row of the print list RW_DRK.
struct IssuePrintRow {
  int magazyn = 0;
  std::string dokument;
  double kategoria = 0, num_ewid = 0;
  Date data;
  double indeks = 0;
  std::string kod_prod, nazwa, jedn_miary;
  double ilosc = 0, cenaz = 0, cenas = 0, cenar = 0;
  std::string lokal, odbiera;
};

struct IssueResult {
  // What a refused registration lacked, for the window's focus.
  enum class Missing { nothing, lines, category, mechanic };
  Missing missing = Missing::nothing;
  bool ran = false;  // the checks passed and documents were attempted
  int posted = 0;    // lines posted
  double total = 0;  // value at cost of the whole registration (negative for an RWK)
  std::vector<IssueDocument> documents;
  std::vector<IssuePrintRow> print;
};

// Asks the receiving mechanic to confirm with his PIN; true when he did.
using PinConfirm = std::function<bool(double mechanic)>;

// "wystaw RW na zaznaczone": the checks, the question, the PIN, then the
// documents. The lines' states and texts change in `issue`.
IssueResult register_issue(Context& cx, ServiceIssue& issue, const PinConfirm& pin);

}  // namespace qel::service

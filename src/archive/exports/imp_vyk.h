// Internal receipts (PW) of another installation taken into the current
// warehouse: the other data folder's register and turnover lines of the
// same warehouse read (only read, under aliases of their own), the PWs this
// register does not hold yet listed, and on request appended with their
// lines, each raising its goods' stock.
//
// Locks: each document goes in under the PostingLock of the warehouse, and
// the register is looked at again there, so two stations reading the same
// list take each PW once.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct SourceLine {
  double indeks = 0, ilosc = 0, cenaz = 0, cenar = 0;
  std::vector<std::pair<std::string, Value>> kept;  // taken as they are
};

struct SourceDoc {
  double num_ewid = 0;
  Date data;
  std::vector<std::pair<std::string, Value>> kept;  // register fields taken as they are
  std::vector<SourceLine> lines;
  Value field(const std::string& name) const;
};

// Whether the folder holds the catalogue of an installation (CENNIK.DBF).
bool folder_holds_data(Context& cx, const std::string& folder);

struct TestResult {
  bool ok = false;  // the three source tables were there
  std::vector<SourceDoc> docs;
};
// "Testuj kartotekę": the folder saved as vyk_imp_pth, the source read, the
// PWs not in the register listed in the source's record order.
TestResult test_source(Context& cx, const std::string& folder);

// "Wczytaj dokumenty": the documents appended; how many went in.
int read_documents(Context& cx, const std::vector<SourceDoc>& docs);

// Whether the register holds a PW of this entry number and date.
bool pw_present(Context& cx, double num_ewid, Date data);

}  // namespace qel::archive::exports

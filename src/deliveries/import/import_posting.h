// What the purchase and the sales import postings share: the right they
// need, one posting named after the file with the file claimed first, the
// register entry dated as the file, the document's first register values,
// and the ending that flushes and tells.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel {
class Context;
}

namespace qel::deliveries {

struct ImportValues;

// Whether has_status holds `right`; told ("Wymagany poziom uprawnień …") when not.
bool has_import_right(Context& cx, char right);

// The number with leading zeros to `width` digits, as the file's numbers print.
std::string zeros(double v, int width);

class ImportPosting {
 public:
  // Takes the posting of a `kind` document ("PZ", "FV", "RW") of the file
  // and claims the file (recorded when `record_file`); started() false
  // when either fails.
  ImportPosting(Context& cx, const std::string& kind, const ImportValues& v, bool record_file);

  bool started() const { return started_; }
  const DateTime& now() const { return now_; }
  void fail() { posting_.fail(); }

  // Opens the register entry of the document in REJ (the file's date, the
  // time of the posting); its number, or 0 with the posting failed.
  double open_entry();

  // The register values every imported document starts with: its number,
  // the partner, the file's number and date, the user.
  trade::Fields register_values(const std::string& document) const;

  // Ends the posting (failed unless `ok`); when posted, flushes and tells
  // `done`. True when posted.
  bool finish(bool ok, const std::string& done);

 private:
  Context& cx_;
  const ImportValues& v_;
  std::string kind_;
  DateTime now_;
  trade::DocumentPosting posting_;
  bool started_ = false;
};

}  // namespace qel::deliveries

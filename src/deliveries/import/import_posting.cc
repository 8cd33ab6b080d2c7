/*
 * Carries the steps that frame an import posting. The constructor opens the posting and claims the
 * file, open_entry and register_values supply the register data, and finish commits. A caller must
 * check started() before going on, and a failure at any step marks the posting failed, so that
 * finish does not report success.
 */
#include "deliveries/import/import_posting.h"

#include <cstdio>

#include "deliveries/import/import_values.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "trade/posting/numbering.h"

namespace qel::deliveries {

bool has_import_right(Context& cx, char right) {
  // has_status is searched for the single letter, with case as given.
  if (trade::var_text(cx, "has_status").find(right) != std::string::npos) return true;
  cx.dialogs->tell(std::string("Wymagany poziom uprawnień '") + right + "'...", "Brak dostępu...",
                   4);
  return false;
}

std::string zeros(double v, int width) {
  char b[24];
  // The fraction is cut and a longer number is not shortened: 123 at width 6 gives "000123",
  // 1234567 stays whole.
  std::snprintf(b, sizeof b, "%0*lld", width, static_cast<long long>(v));
  return b;
}

// now_ is declared before posting_ and must stay so, because the posting's name is built from it.
// `v` is kept by reference and has to outlive this object.
ImportPosting::ImportPosting(Context& cx, const std::string& kind, const ImportValues& v,
                             bool record_file)
    : cx_(cx),
      v_(v),
      kind_(kind),
      now_(cx.clock().now()),
      posting_(cx, kind + " import " + v.pole_plk + " " + now_.date().dtos() + " " +
                       std::to_string(now_.msecs())) {
  if (!posting_.held()) return;
  if (!claim_import_file(cx, v, record_file)) {
    posting_.fail();
    return;
  }
  started_ = true;
}

double ImportPosting::open_entry() {
  const double ne = trade::open_entry(cx_, "REJ",
                                      {{"data", Value(v_.df_s)},
                                       {"data_rej", Value(now_.date())},
                                       {"godzina", Value(trade::time_of_day(now_))},
                                       {"time_rej", Value(now_)},
                                       {"rodzaj", Value(kind_)}});
  if (ne > 0) return ne;
  // Without an entry number the posting can't go on, so it is failed here and the caller only has
  // to stop at 0.
  posting_.fail();
  return 0;
}

trade::Fields ImportPosting::register_values(const std::string& document) const {
  return {{"dokument", Value(document)},
          {"kontrahent", Value(v_.kod_s, 0)},
          {"dokument_k", Value(zeros(v_.fr_s, 6))},
          {"z_dnia", Value(v_.df_s)},
          {"user", Value(trade::var_text(cx_, "has_user"))}};
}

bool ImportPosting::finish(bool ok, const std::string& done) {
  // The failure must be marked before commit(), whose answer alone decides whether the flush and
  // the message follow.
  if (!ok) posting_.fail();
  if (!posting_.commit()) return false;
  cx_.session->flush();
  cx_.dialogs->tell(done, "Gotowe....", 4);
  return true;
}

}  // namespace qel::deliveries

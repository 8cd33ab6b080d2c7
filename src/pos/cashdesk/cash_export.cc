#include "pos/cashdesk/cash_export.h"

#include <optional>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/copy.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/dates.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

// The chosen records, in the order they were found.
class ChosenRows : public store::RecordWalk {
 public:
  ChosenRows(store::Session& s, std::string alias, std::vector<uint32_t> recs)
      : s_(s), alias_(std::move(alias)), recs_(std::move(recs)) {}
  bool next() override { return at_ < recs_.size() && s_.go(recs_[at_++], alias_); }

 private:
  store::Session& s_;
  std::string alias_;
  std::vector<uint32_t> recs_;
  size_t at_ = 0;
};

}  // namespace

fs::path gen_rap_kas(Context& cx, int ks, Date dod, Date ddo, const std::string& frm, int cdp,
                     const std::string& zkr, const std::string& pth) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "STK") || !trade::is_open(s, "OPK")) return {};
  const int back = s.current();
  const fs::path folder = shell::settings::native_folder(cx, text::alltrim(pth));
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (folder.empty() || !fs::is_directory(folder, ec)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę wygenerować raportu do podanej lokalizacji",
                       "Brak dostępu do wskazanego katalogu");
    return {};
  }
  const bool xls = frm == "X";
  const fs::path file = folder / ("RAP_KAS_" + shell::lib::dat8(dod) + "_" + shell::lib::dat8(ddo) +
                                  (xls ? ".XLS" : ".DBF"));
  store::WorkArea* wa = s.area("OPK");
  std::optional<shell::lib::RecordGuard> place(std::in_place, s, "OPK");
  const int order = s.order_number(*wa);
  s.set_order(*wa, 1);
  std::vector<uint32_t> chosen;
  s.scan(*wa, [&] {
    const Date d = trade::val(s, "OPK", "data").date();
    if (d < dod || d > ddo) return true;
    if (ks != 99 && static_cast<int>(trade::num(s, "OPK", "kasa")) != ks) return true;
    if (zkr != "C" && text::rtrim(trade::txt(s, "OPK", "typ_oper")) != zkr) return true;
    chosen.push_back(s.recno("OPK"));
    return true;
  });
  ChosenRows walk(s, "OPK", std::move(chosen));
  store::CopySpec spec;
  spec.type = xls ? store::CopyType::Xl5 : store::CopyType::Fox2x;
  spec.fields = {"kasa",     "data",      "kwota",  "strona", "konto", "kontrahent",
                 "typ_ktr",  "nazwa_ktr", "opis",   "numer",  "user",  "symbol",
                 "dokument", "z_dnia",    "system", "karta",  "bank",  "typ_oper"};
  spec.walk = &walk;
  spec.code_page = cdp == 852 ? text::CodePage::Cp852 : text::CodePage::Win1250;
  const bool written = store::copy_to(s, "OPK", file, spec);
  s.set_order(*wa, order);
  place.reset();
  s.select(back);
  return written ? file : fs::path();
}

}  // namespace qel::pos

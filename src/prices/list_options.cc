/*
 * Carries the settings of four price lists between numbered variables and the blocks the window
 * edits. open reads the stored group and fills the blocks; save puts them back into the variables
 * and then writes the group. Lists are numbered from 1 to 4, the blocks from 0.
 */
#include "prices/list_options.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::prices {

ListOptions::ListOptions(Context& cx) : cx_(cx) {}

void ListOptions::open() {
  shell::settings::read_group(cx_, shell::settings::groups::kCenZew);
  const int main = static_cast<int>(trade::var_num(cx_, "cen_main"));
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    ListBlock& b = blocks_[n - 1];
    auto t = [&](const char* name) { return trade::var_text(cx_, name + k); };
    // The values follow the order of ListBlock's fields; {} leaves the prefixes empty, to be
    // filled below for format S.
    b = {t("cen_naz"),
         t("cen_trg"),
         t("cen_src"),
         t("cen_plk"),
         text::upper(t("cen_frm")),
         text::upper(t("cen_wal")),
         trade::var_num(cx_, "cen_dst" + k),
         {},
         n == main};
    if (text::alltrim(b.frm) == "S")
      for (int p = 0; p < 5; ++p)
        b.pr[p] = trade::var_text(cx_, "cen_pr" + std::to_string(p + 1) + k);
  }
}

bool ListOptions::prefixes_editable(int n) const {
  return text::upper(text::alltrim(blocks_[n - 1].frm)) == "S";
}

void ListOptions::tick_main(int n, bool on) {
  blocks_[n - 1].main = on;
  // Unticking leaves the other blocks alone, so there may be no main list.
  if (on)
    for (int i = 1; i <= 4; ++i)
      if (i != n) blocks_[i - 1].main = false;
}

bool ListOptions::save() {
  for (int n = 1; n <= 4; ++n) {
    const std::string k = std::to_string(n);
    const ListBlock& b = blocks_[n - 1];
    trade::set_var(cx_, "cen_naz" + k, Value(b.naz));
    trade::set_var(cx_, "cen_trg" + k, Value(b.trg));
    trade::set_var(cx_, "cen_src" + k, Value(b.src));
    trade::set_var(cx_, "cen_plk" + k, Value(b.plk));
    // One letter is kept of the format and three of the currency: "sg" is saved as "S".
    trade::set_var(cx_, "cen_frm" + k, Value(text::upper(text::left(b.frm, 1))));
    trade::set_var(cx_, "cen_wal" + k, Value(text::upper(text::left(b.wal, 3))));
    trade::set_var(cx_, "cen_dst" + k, Value(b.dst, 0));
    for (int p = 0; p < 5; ++p)
      trade::set_var(cx_, "cen_pr" + std::to_string(p + 1) + k, Value(b.pr[p]));
    // The main list's supplier and currency are also saved under names without a number; with no
    // block ticked these three variables are not set.
    if (b.main) {
      trade::set_var(cx_, "cen_main", Value(n, 0));
      trade::set_var(cx_, "cen_dost", Value(b.dst, 0));
      trade::set_var(cx_, "cen_waluta", Value(text::upper(text::left(b.wal, 3))));
    }
  }
  return shell::settings::write_group(cx_, shell::settings::groups::kCenZew);
}

}  // namespace qel::prices

/*
 * Collects the work-order positions in which one product was received into the work list ZLP_TMP,
 * then writes that list to a spreadsheet file. build_parts must run first: it walks ZLP by index,
 * looks up two order texts for each position through ZLW and then ZLT, and appends the rows at the
 * end. export_parts takes its rows from the work list and uses the index it is given just to name
 * the file. The lookups run under record guards, so the places of ZLP, ZLW and ZLT are kept for
 * the caller.
 */
#include "catalogue/picker/production_parts.h"

#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/context.h"
#include "platform/store/table.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

using trade::num;
using trade::txt;
using trade::val;

// The number text of an order by (entry number, date), tag 1 of ZLW / ZLT.
std::string order_text(store::Session& s, const char* alias, const char* field, double ne, Date d) {
  if (!trade::is_open(s, alias)) return {};
  shell::lib::RecordGuard keep(s, alias);
  if (!trade::seek_in(s, alias, 1, Value(text::str(ne, 6)))) return {};
  // An entry number can stand on rows of several dates, so the walk goes on through the equal
  // numbers until the date fits too; when none fits the text is empty.
  for (; !s.eof(alias) && num(s, alias, "num_ewid") == ne; s.skip(1, alias))
    if (val(s, alias, "data").date() == d) return txt(s, alias, field);
  return {};
}

}  // namespace

// Rounded once, after the sum: il_pz 10, il_mm1 2, il_mm2 0, il_zwr 1 and il_wyd 4 give 9.
double parts_balance(double il_pz, double il_mm1, double il_mm2, double il_zwr, double il_wyd) {
  return trade::r3(il_pz + il_mm1 + il_mm2 + il_zwr - il_wyd);
}

std::string parts_caption(Context& cx, double ind) {
  store::Session& s = *cx.session;
  // The name and code come from the row CN stands on, not from a search for `ind`, so CN must
  // already be on that product.
  const bool cn = trade::is_open(s, "CN") && !s.eof("CN");
  return "Zlecenia produkcyjne - indeks: [" + trade::int_text(ind) + "]  " +
         (cn ? text::alltrim(txt(s, "CN", "nazwa")) + " " + text::alltrim(txt(s, "CN", "kod_prod"))
             : std::string(" "));
}

int build_parts(Context& cx, double ind) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  store::WorkArea* zlp = s.area("ZLP");
  if (!zlp) {
    // Without ZLP the list is still made, empty and with one column, so that ZLP_TMP exists for
    // whoever reads it next.
    make_cursor(cx, kPartsList, structure_of({"INDEKS,N,8"}));
    return 0;
  }
  if (!make_cursor(cx, kPartsList, zlp->table->fields())) return 0;
  const store::Structure fields = zlp->table->fields();
  std::vector<trade::Fields> rows;
  {
    shell::lib::RecordGuard keep(s, "ZLP");
    if (trade::seek_in(s, "ZLP", 3, Value(text::str(ind, 8))))
      for (; !s.eof("ZLP") && num(s, "ZLP", "indeks") == ind; s.skip(1, "ZLP")) {
        if (num(s, "ZLP", "il_pz") == 0) continue;
        trade::Fields row;
        for (const store::FieldDef& f : fields)
          if (auto v = s.field("ZLP", f.name)) row.emplace_back(f.name, *v);
        const double ne = num(s, "ZLP", "num_qorv");
        const Date d = val(s, "ZLP", "dat_qorv").date();
        std::string work, main;
        {
          shell::lib::RecordGuard keep_w(s, "ZLW");
          if (trade::is_open(s, "ZLW") && trade::seek_in(s, "ZLW", 1, Value(text::str(ne, 6)))) {
            // The first ZLW row with the same number and date gives the work order; its own
            // num_zemb and dat_zemb then lead to the main order in ZLT. Without such a row both
            // texts stay empty.
            for (; !s.eof("ZLW") && num(s, "ZLW", "num_ewid") == ne; s.skip(1, "ZLW"))
              if (val(s, "ZLW", "data").date() == d) {
                work = txt(s, "ZLW", "zlec_qorv");
                main = order_text(s, "ZLT", "zlec_zemb", num(s, "ZLW", "num_zemb"),
                                  val(s, "ZLW", "dat_zemb").date());
                break;
              }
          }
        }
        row.emplace_back("zlec_qorv", Value(work));
        row.emplace_back("zlec_zemb", Value(main));
        rows.push_back(std::move(row));
      }
  }
  for (const trade::Fields& r : rows)
    if (s.append_blank(kPartsList)) s.replace(kPartsList, r);
  s.go_top(kPartsList);
  return static_cast<int>(rows.size());
}

bool export_parts(Context& cx, double ind) {
  store::Session& s = *cx.session;
  const std::filesystem::path folder = shell::settings::native_folder(cx, kExportFolder);
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę utworzyć pliku w podanej lokalizacji...", "Nic z tego...", 4);
    return false;
  }
  // Index 1234 gives the name 00001234.
  const std::string name = text::pad_left(trade::int_text(ind), 8, '0');
  static const char* kColumns[] = {"INDEKS", "ZLEC_QORV", "IL_ZAM", "IL_POT", "IL_PZ",    "IL_WYD",
                                   "IL_ZWR", "IL_MM1",    "IL_MM2", "IL_ZAB", "ZLEC_ZEMB"};
  store::Structure st;
  store::WorkArea* wa = s.area(kPartsList);
  // The outer loop runs over kColumns, so the sheet has its columns in that order; a name the work
  // list lacks is left out.
  if (wa)
    for (const char* c : kColumns)
      for (const store::FieldDef& f : wa->table->fields())
        if (text::upper(f.name) == c) st.push_back(f);
  std::vector<uint32_t> rows;
  if (wa) s.scan(*wa, [&] { return rows.push_back(s.recno(kPartsList)), true; });
  size_t at = 0;
  transfer::RowSource src = [&](transfer::Row& row) {
    if (at >= rows.size()) return false;
    s.go(rows[at++], kPartsList);
    row.clear();
    for (const store::FieldDef& f : st)
      row.push_back(s.field(kPartsList, f.name).value_or(Value()));
    return true;
  };
  const bool ok = transfer::copy_to_xl5(folder / (name + ".xls"), st, src, cx.errors());
  if (wa) s.go_top(kPartsList);
  if (ok && cx.dialogs)
    cx.dialogs->tell("Plik: " + std::string(kExportFolder) + "\\" + name + " został wygenerowany",
                     "Gotowe...", 4);
  return ok;
}

}  // namespace qel::catalogue

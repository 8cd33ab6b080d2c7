/*
 * Prints two lists read live from the register: its goods, and the goods behind the shortcut keys
 * A to Z. Both need lab_stat at OK, then create a temporary table ROB, read records over the open
 * port, copy the panel variables into rows and pass the table to print_layout. reco_tow overwrites
 * the same panel variables at each read, so a row must be copied before the next one.
 */
#include "pos/fiscal/register_printouts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/cashdesk/cash_print.h"
#include "pos/fiscal/register_link.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
constexpr char kFe = '\xFE';

double pnum(Context& cx, const char* n) {
  const Value v = cx.vars->get(n);
  return v.is_number() ? v.number() : text::val(v.text());
}

// Checks the status without changing it, so a printout leaves lab_stat at OK for later operations.
bool gate(Context& cx) {
  if (text::alltrim(cx.vars->get("lab_stat").text()) == "OK") return true;
  if (cx.dialogs) cx.dialogs->tell("Sprawdź najpierw status kasy", "Nie da rady...");
  return false;
}

// The work table ROB of RAP_FST's structure, as tmp_<login>; removed when it goes.
class WorkTable {
 public:
  // Opens RAP_FST just to learn its fields, closes it and creates an empty table with the same
  // fields in the same work area. On failure ok() stays false, and the callers test it before
  // opening the port.
  explicit WorkTable(Context& cx) : cx_(cx), s_(*cx.session) {
    // Remembered so that the destructor can return to the caller's work area.
    back_ = s_.current();
    s_.select(33);
    data::DbcRequest r;
    r.baza = (cx.data_dir() / "QEL").string();
    r.a_plik = "RAP_FST";
    r.ali = "ROB";
    if (!data::open_dbc(cx, r) || !trade::is_open(s_, "ROB")) {
      if (cx.dialogs) cx.dialogs->tell("BŁĄD");
      return;
    }
    // Taken as a copy, because the table it comes from is closed on the next line.
    const store::Structure fields = s_.area("ROB")->table->fields();
    s_.close(33);
    // One file per login, so printouts by different users do not share a table.
    file_ = cx.data_dir() /
            ("tmp_" + text::lower(text::alltrim(cx.vars->get("has_user").text())) + ".dbf");
    s_.select(33);
    ok_ = s_.create(file_, fields, "ROB");
  }
  // The table is closed before its file is removed. An empty file_ means the constructor stopped
  // early and there is nothing to delete; the error code form keeps a failed removal from throwing
  // here.
  ~WorkTable() {
    s_.close(33);
    std::error_code ec;
    if (!file_.empty()) fs::remove(file_, ec);
    s_.select(back_);
  }
  bool ok() const { return ok_; }
  bool add(const trade::Fields& f) { return s_.append_blank("ROB") && s_.replace("ROB", f); }

 private:
  Context& cx_;
  store::Session& s_;
  fs::path file_;
  int back_ = 0;
  bool ok_ = false;
};

// Holds a row in memory until sorting is done; index and name are kept apart as sort keys, so the
// field list need not be searched.
struct Record {
  double plu;
  std::string name;
  trade::Fields fields;
};

// Takes the panel as it stands now, so it belongs directly after a successful reco_tow.
trade::Fields panel_row(Context& cx) {
  return {{"indeks", Value(pnum(cx, "pole_indeks"), 0)},
          {"nazwa_k", Value(cx.vars->get("pole_nazwa").text())},
          {"cenab", Value(pnum(cx, "pole_cena"), 2)},
          {"ilosc", Value(pnum(cx, "pole_ilosc"), 3)},
          {"wartosc", Value(pnum(cx, "pole_wartosc"), 2)},
          {"kod_vat", Value(cx.vars->get("pole_stawka").text())},
          {"ch_fix", Value(pnum(cx, "ch_fix") != 0 ? "1" : "0")},
          {"ch_int", Value(pnum(cx, "ch_int") != 0 ? "1" : "0")}};
}

}  // namespace

// Follows the chain from index 0 until the next index is 0, sorts in memory and then fills ROB. A
// failed read is reported, but the rows gathered so far are still printed.
bool drk_towk(Context& cx, int nrc, int order) {
  if (!gate(cx)) return false;
  WorkTable work(cx);
  if (!work.ok() || !open_com(cx, nrc)) return false;
  cx.vars->set("pole_indeks", Value(0));
  cx.vars->set("pole_next", Value(0));
  std::vector<Record> rows;
  double next = 0;
  do {
    if (!reco_tow(cx, send_line(cx, "$b" + text::number_text(next, 0) + "\t"))) {
      if (cx.dialogs) cx.dialogs->tell("Błąd w transmisji...", "Hm...");
      break;
    }
    rows.push_back({pnum(cx, "pole_indeks"), cx.vars->get("pole_nazwa").text(), panel_row(cx)});
    next = pnum(cx, "pole_next");
  } while (next != 0);
  close_com(cx);
  // Order 2 sorts by name, any other value by index. Equal keys keep the order in which the
  // register gave them; names compare byte by byte, so capitals come before small letters.
  std::stable_sort(rows.begin(), rows.end(), [order](const Record& a, const Record& b) {
    return order == 2 ? a.name < b.name : a.plu < b.plu;
  });
  for (const Record& r : rows)
    if (!work.add(r.fields)) return false;
  cx.session->go_top("ROB");
  return print_layout(cx, "drk_f_tow", "ROB");
}

// Asks for each key's goods index, then for that goods' record. A key without goods still gets a
// row, holding just the key.
bool drk_klwk(Context& cx, int nrc) {
  if (!gate(cx)) return false;
  WorkTable work(cx);
  if (!work.ok() || !open_com(cx, nrc)) return false;
  for (char key = 'A'; key <= 'Z'; ++key) {
    cx.vars->set("pole_klawisz", Value(std::string(1, key)));
    // The key is stored as its character code, so 'A' is 65, while the register is asked with
    // numbers from 1.
    trade::Fields row = {{"klawisz", Value(static_cast<int>(key))}};
    // Sent once, without the usual repeats, so a key that gets no answer costs one time-out.
    const std::string answer =
        send_line(cx, std::string("$r1") + kFe + std::to_string(key - 'A' + 1) + "\t", 1);
    // At least five characters are needed for an index to follow the four-character prefix.
    if (answer.size() < 5 || answer.compare(2, 2, "#Z") == 0) {
      cx.vars->set("pole_indeks", Value(0));
      cx.vars->set("pole_next", Value(0));
      cx.vars->set("pole_nazwa", Value("brak danych"));
      cx.vars->set("pole_kod", Value(""));
      if (!work.add(row)) return false;
      continue;
    }
    const double plu = text::val(answer.substr(4));
    cx.vars->set("pole_indeks", Value(plu, 0));
    // A failed record read ends the list: this key's row is added without goods data and what has
    // been gathered is printed.
    if (!reco_tow(cx, send_line(cx, "$b" + text::number_text(plu, 0) + "\t"))) {
      work.add(row);
      break;
    }
    trade::Fields more = panel_row(cx);
    row.insert(row.end(), more.begin(), more.end());
    if (!work.add(row)) return false;
  }
  close_com(cx);
  cx.session->go_top("ROB");
  return print_layout(cx, "drk_f_klw", "ROB");
}

}  // namespace qel::pos

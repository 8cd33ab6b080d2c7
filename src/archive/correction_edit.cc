/*
 * Turns a displayed document into a correction by rewriting its rows in ROB; the register REJ is
 * only read here. start_correction checks rights, sets the mode in pole_kor ("S" for a return, "K"
 * for a price change) and lets switch_mode prepare the rows. After that the other functions edit,
 * mark, discount or delete rows. A row holds the reversed old side in ilosc and the new side in
 * the n_ fields, and each change to the rows ends with v.totals().
 */
#include "archive/correction_edit.h"

#include <vector>

#include "archive/no_filter.h"
#include "archive/pok_dok.h"
#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

bool right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

// Every visible row of ROB, in order.
std::vector<uint32_t> rows(store::Session& s) {
  // Record numbers are gathered before any work, since the callers move the pointer and write or
  // delete as they go. The list is empty when ROB has no work area.
  std::vector<uint32_t> out;
  if (store::WorkArea* wa = s.area("ROB"))
    s.scan(*wa, [&] {
      out.push_back(s.recno("ROB"));
      return true;
    });
  return out;
}

}  // namespace

std::string earlier_corrections(Context& cx, const DocumentView& v) {
  store::Session& s = *cx.session;
  const ViewFields& f = v.fields();
  const std::string nr = text::ttoc14(f.pole_tm);
  // Destruction runs in reverse order, so the NoFilter object ends before KeepPlace does.
  KeepPlace keep(s, "REJ");
  NoFilter all(s, "REJ");
  std::string list;
  int n = 0;
  // The key is the entry number in six characters, the date and the time text. Matching entries
  // stand together under this tag, so the walk stops at the first one that differs in any of the
  // three; no match gives an empty list.
  if (trade::seek_in(s, "REJ", 3, Value(text::str(f.pole_ne, 6) + text::dtoc(f.pole_dt) + nr)))
    for (; !s.eof("REJ"); s.skip(1, "REJ")) {
      if (num(s, "REJ", "invoice_ne") != f.pole_ne ||
          val(s, "REJ", "invoice_dt").date() != f.pole_dt ||
          text::alltrim(txt(s, "REJ", "invoice_nr")) != nr)
        break;
      list += text::str(++n, 2, 0) + " - " + text::alltrim(txt(s, "REJ", "dokument")) +
              " z dnia: " + text::dtoc(val(s, "REJ", "data").date()) + "\n";
    }
  return list;
}

bool start_correction(Context& cx, DocumentView& v, const std::string& mode) {
  store::Session& s = *cx.session;
  // Position 51 counts from 0, so it is the 52nd character. A "1" there waives the 'D' right,
  // while 'S' is required either way.
  if (text::substr(trade::var_text(cx, "std_param"), 51, 1) != "1" && !right(cx, 'D')) {
    cx.dialogs->tell("Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return false;
  }
  if (!right(cx, 'S')) {
    cx.dialogs->tell("Wymagane uprawnienia 'S'-sprzedawca...", "Nic z tego...", 4);
    return false;
  }
  const std::string kind = v.fields().pole_rodz;
  // The warning needs both a filled dokument_k on the current REJ entry and a non-empty list. A
  // refusal leaves pole_init and pole_kor as they were.
  if ((kind == "FV" || kind == "FR" || kind == "PZ") &&
      !text::alltrim(txt(s, "REJ", "dokument_k")).empty()) {
    const std::string list = earlier_corrections(cx, v);
    if (!list.empty() &&
        !cx.dialogs->ask_yes_no(
            "Czy masz świadomość, że ten dokument był już korygowany?\nKorekty to: \n" + list,
            "Ważne pytanie..."))
      return false;
  }
  // Has to be set before switch_mode, which fills the rows only when it finds "N".
  v.fields().pole_init = "N";
  v.fields().pole_kor = mode;
  switch_mode(cx, v);
  return true;
}

// With pole_init at "N" each call negates ilosc again, so a second call over the same rows would
// undo the reversal. The caption grows on every call with a mode set, fresh or not.
void switch_mode(Context& cx, DocumentView& v) {
  store::Session& s = *cx.session;
  ViewFields& f = v.fields();
  ViewShape& sh = v.shape();
  if (f.pole_kor.empty()) return;
  const bool fresh = f.pole_init == "N";
  if (f.pole_kor == "S") {
    sh.kind_caption = text::left(sh.kind_caption + "  STORNO - ZWROT", 255);
    if (fresh)
      for (uint32_t r : rows(s)) {
        s.go(r, "ROB");
        trade::Fields u;
        // Only a blank pole_stat copies price, VAT and cost to the new side; otherwise the values
        // already there stay.
        if (text::alltrim(f.pole_stat).empty())
          u = {{"n_cenar", val(s, "ROB", "cenar")},
               {"n_vat", val(s, "ROB", "vat")},
               {"n_cenat", val(s, "ROB", "cenat")}};
        u.emplace_back("ilosc", Value(-num(s, "ROB", "ilosc"), 3));
        u.emplace_back("n_ilosc", Value(-num(s, "ROB", "n_ilosc"), 3));
        s.replace("ROB", u);
      }
  } else {
    sh.kind_caption = text::left(sh.kind_caption + "  KOREKTA CENOWA", 255);
    if (fresh)
      for (uint32_t r : rows(s)) {
        s.go(r, "ROB");
        // All values are read before the write, so n_ilosc gets the quantity from before the
        // negation: 10 becomes ilosc -10 and n_ilosc 10, and the two sides cancel until something
        // is edited.
        s.replace("ROB", {{"n_cenar", val(s, "ROB", "cenar")},
                          {"n_vat", val(s, "ROB", "vat")},
                          {"n_ilosc", val(s, "ROB", "ilosc")},
                          {"n_cenat", val(s, "ROB", "cenat")},
                          {"ilosc", Value(-num(s, "ROB", "ilosc"), 3)}});
      }
  }
  s.go_top("ROB");
  v.totals();
}

void popraw(Context& cx, DocumentView& v, double n_ilosc, double n_cenar, double n_cenat,
            double n_vat) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ROB") || s.eof("ROB")) return;
  trade::Fields f;
  // The price change applies to the same quantity on both sides.
  if (v.fields().pole_kor == "K") f.emplace_back("ilosc", Value(-n_ilosc, 3));
  f.emplace_back("n_ilosc", Value(n_ilosc, 3));
  f.emplace_back("n_cenar", Value(n_cenar, 4));
  f.emplace_back("n_cenat", Value(n_cenat, 4));
  f.emplace_back("n_vat", Value(n_vat, 0));
  s.replace("ROB", f);
  v.totals();
}

void remove_row(Context& cx, DocumentView& v) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ROB") || s.eof("ROB")) return;
  s.delete_record("ROB");
  // Steps to the row before the deleted one; if the first was deleted, this runs into the start
  // and go_top takes over.
  s.skip(-1, "ROB");
  if (s.bof("ROB")) s.go_top("ROB");
  v.totals();
}

void toggle_mark(Context& cx, DocumentView& v) {
  store::Session& s = *cx.session;
  if (v.fields().pole_kor != "S" || !trade::is_open(s, "ROB") || s.eof("ROB")) return;
  // subkonto serves as the mark here: 1 keeps the row in remove_unchanged, and any nonzero value
  // toggles to 0.
  s.replace("ROB", {{"subkonto", Value(num(s, "ROB", "subkonto") == 0 ? 1 : 0)}});
  v.totals();
}

bool remove_unchanged(Context& cx, DocumentView& v) {
  store::Session& s = *cx.session;
  const bool k = v.fields().pole_kor == "K";
  if (!cx.dialogs->ask_yes_no(
          k ? "Czy rzeczywiście chcesz usunąć z listy wszystkie niepoprawiane pozycje?"
            : "Czy rzeczywiście chcesz usunąć z listy wszystkie niezaznaczone pozycje?",
          "Jesteś pewien? Już skończyłeś korygowanie?"))
    return false;
  for (uint32_t r : rows(s)) {
    s.go(r, "ROB");
    // row_unchanged gets no record number, so the row must be current first. Outside mode "K" a
    // list with no marks is emptied.
    if (k ? row_unchanged(s) : num(s, "ROB", "subkonto") != 1) s.delete_record("ROB");
  }
  s.go_top("ROB");
  v.totals();
  return true;
}

bool discount(Context& cx, DocumentView& v, double percent, double rate) {
  store::Session& s = *cx.session;
  if (percent == 0 || v.fields().pole_kor != "K") return false;
  if (!cx.dialogs->ask_yes_no(
          "Czy rzeczywiście zrobić korektę cen o: " + text::number_text(percent, 1) + " %",
          "Na pewno"))
    return false;
  for (uint32_t r : rows(s)) {
    s.go(r, "ROB");
    // Reckoned from cenar, not n_cenar, so a repeated discount does not compound and a price typed
    // earlier is replaced. 10 percent off 19.99 gives 17.99; a negative percent raises the price.
    const double np = trade::r2(num(s, "ROB", "cenar") * (100 - percent) / 100);
    trade::Fields f = {{"n_cenar", Value(np, 4)}};
    // With rate 4 the 17.99 gives 4.50; a rate of 0 or less leaves n_cenat alone and avoids the
    // division.
    if (rate > 0) f.emplace_back("n_cenat", Value(trade::r2(np / rate), 4));
    s.replace("ROB", f);
  }
  s.go_top("ROB");
  v.totals();
  return true;
}

}  // namespace qel::archive

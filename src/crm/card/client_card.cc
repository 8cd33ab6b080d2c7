/*
 * Reads one client's data from the store and turns it into texts, a filtered list and a printable
 * document. The texts travel by value in CardTexts, while the records go through the shared cursor
 * KCRM. That cursor has to be created by make_card_list before fill_card_list can put rows in it,
 * and card_document prints whatever the last fill left there. The walks seek the first row of a
 * key and step on until the key changes, so they depend on the order chosen beforehand.
 */
#include "crm/card/client_card.h"

#include "crm/records/order_keep.h"
#include "crm/records/task_copy.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/resources.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(shell::lib::field_text(s, alias, f));
}

// An empty date counts as earlier than every other.
bool within(Date d, Date from, Date to) {
  // A blank lower bound therefore lets every date through, while a blank upper bound passes only
  // an empty date: for 2024.05.01 with an empty end, before(to, d) is true and the day is
  // rejected.
  auto before = [](Date a, Date b) { return a.empty() ? !b.empty() : !b.empty() && a < b; };
  return !before(d, from) && !before(to, d);
}

std::string contacts_text(Context& cx, double client) {
  std::string out;
  store::Session& s = *cx.session;
  store::WorkArea* kntk = shell::lib::open_area(s, "KNTK");
  if (!kntk || client == 0) return out;
  shell::lib::RecordGuard back(s, "KNTK");
  shell::lib::OrderGuard order(s, *kntk, 1);
  const std::string key = "O" + text::str(client, 6);
  if (!order.ok() || !shell::lib::seek_in(s, *kntk, Value(key))) return out;
  // The seek lands on the first contact only. The loop rebuilds the key from each row and stops at
  // the first difference, which relies on equal keys standing together in order 1.
  for (; !s.eof("KNTK") &&
         shell::lib::field_text(s, "KNTK", "rodzaj") + text::str(trade::num(s, "KNTK", "kod"), 6) ==
             key;
       s.skip(1, "KNTK")) {
    out += t(s, "KNTK", "imie") + " " + t(s, "KNTK", "nazwisko") + kCr +
           "tel:" + t(s, "KNTK", "telefon") + ", " + t(s, "KNTK", "komorka") + kCr +
           "e-mail: " + t(s, "KNTK", "e_mail") + kCr;
    if (t(s, "KNTK", "prezes") == "T") out += std::string("prezes, właściciel...") + kCr;
    out += std::string("-----") + kCr;
  }
  return out;
}

std::string vehicles_text(Context& cx, double client) {
  std::string out;
  store::Session& s = *cx.session;
  store::WorkArea* main = shell::lib::open_area(s, "MAIN");
  if (!main) return out;
  shell::lib::RecordGuard back(s, "MAIN");
  shell::lib::OrderGuard order(s, *main, 6);
  if (!order.ok() || !shell::lib::seek_in(s, *main, Value(text::str(client, 6)))) return out;
  for (; !s.eof("MAIN") && trade::num(s, "MAIN", "wlasciciel") == client; s.skip(1, "MAIN"))
    out += t(s, "MAIN", "marka") + " " + t(s, "MAIN", "model") + " " + t(s, "MAIN", "wersja") +
           kCr + t(s, "MAIN", "nr_rej_pl") + " " + t(s, "MAIN", "nr_nadwoz") + kCr + "-----" + kCr;
  return out;
}

// CRM's filter lifted for the walk and put back after it, with its order and record.
class CrmPlace {
 public:
  explicit CrmPlace(store::Session& s)
      : s_(s), wa_(shell::lib::open_area(s, kCrm)), back_(s, kCrm) {
    if (!wa_) return;
    filter_ = wa_->filter;
    text_ = wa_->filter_text;
    bytes_ = wa_->byte_filter;
    // With the filter off, the seek and the walk in fill_card_list also meet records that the
    // filter of CRM would hide.
    s_.set_filter(*wa_, {}, {});
  }
  ~CrmPlace() {
    // Runs before the member back_ is destroyed, so the filter is in place again when the record
    // guard ends. If the area did not open, nothing was saved and nothing is set.
    if (wa_) s_.set_filter(*wa_, filter_, text_, bytes_);
  }
  // A copy would put the saved filter back a second time, at the end of its own life.
  CrmPlace(const CrmPlace&) = delete;
  CrmPlace& operator=(const CrmPlace&) = delete;

 private:
  store::Session& s_;
  store::WorkArea* wa_;
  shell::lib::RecordGuard back_;
  std::function<bool()> filter_;
  std::string text_;
  std::shared_ptr<const store::RecordTest> bytes_;
};

}  // namespace

CardTexts card_texts(Context& cx, double client) {
  CardTexts c;
  store::Session& s = *cx.session;
  if (store::WorkArea* odb = shell::lib::open_area(s, "ODB")) {
    shell::lib::RecordGuard back(s, "ODB");
    // Client 0 stands for no client: the seek is skipped and opis stays empty, as it does when the
    // number is not found.
    if (client != 0 && shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1))
      c.opis = t(s, "ODB", "nazwa_1") + " " + t(s, "ODB", "nazwa_2") + kCr +
               t(s, "ODB", "nazwa_3") + kCr + t(s, "ODB", "nazwa_4");
  }
  c.kontakt = contacts_text(cx, client);
  c.pojazdy = vehicles_text(cx, client);
  return c;
}

// rej_od and ter_od are left unset, and within() treats an empty start as no lower limit.
CardFilter card_filter(Context& cx) {
  CardFilter f;
  f.rej_do = cx.clock().today();
  f.ter_do = *Date::from_ymd(2099, 12, 31);
  return f;
}

bool make_card_list(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return false;
  store::AreaGuard keep(s);
  // A list left from an earlier card is closed first, so the new cursor takes the present fields
  // of CRM and starts without old rows.
  if (const int a = s.area_of(kCardList)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kCardList, crm->table->fields())) return false;
  store::WorkArea* wa = s.area(kCardList);
  return wa && s.index_on(*wa, "kcrm1", "TTOC(time_rej)", "", true);
}

int fill_card_list(Context& cx, double client, const CardFilter& f) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm || !shell::lib::open_area(s, kCardList)) return 0;
  s.zap(kCardList);
  int n = 0;
  {
    CrmPlace place(s);
    OrderKeep order(s, kCrm, 3);
    const char* statuses[] = {"NEW", "OLD", "AKT"};
    // Maps the walk order NEW, OLD, AKT to the order of CardFilter::status, which is NEW, AKT,
    // OLD. For i = 1 the status is OLD and box[1] = 2 reads the third flag. A change to either
    // array needs the same change here.
    const size_t box[] = {0, 2, 1};
    for (size_t i = 0; i < 3 && order.ok(); ++i) {
      if (!f.status[box[i]]) continue;
      const std::string key = std::string(statuses[i]) + text::str(client, 6);
      if (!shell::lib::seek_in(s, *crm, Value(key))) continue;
      for (; !s.eof(kCrm) && text::left(shell::lib::field_text(s, kCrm, "status"), 3) +
                                     text::str(trade::num(s, kCrm, "kontrahent"), 6) ==
                                 key;
           s.skip(1, kCrm)) {
        const DateTime rej = trade::val(s, kCrm, "time_rej").datetime();
        const Date rd = rej.empty() ? Date() : rej.date();
        const Date due = trade::val(s, kCrm, "termin").date();
        // A record without a deadline is tested with its registration day instead: registered
        // 2024.03.05 with no termin, it passes a deadline range only if that range holds
        // 2024.03.05. The count rises only when copy_task reports success.
        if (within(rd, f.rej_od, f.rej_do) && within(due.empty() ? rd : due, f.ter_od, f.ter_do) &&
            copy_task(cx, kCrm, kCardList))
          ++n;
        s.select(kCrm);
      }
    }
  }
  s.go_top(kCardList);
  return n;
}

// The first match wins, so a comment hides the rating and a rating hides the lost contact. Rating
// "3" has no mark of its own: with no comment and sub_kat -1 it gives "!!!", otherwise an empty
// string.
std::string card_mark(const std::string& komentarz, const std::string& poziom, double sub_kat) {
  const std::string p = text::alltrim(poziom);
  if (!text::alltrim(komentarz).empty()) return "X";
  if (p == "1" || p == "2") return ":(";
  if (p == "4" || p == "5") return ":)";
  if (sub_kat == -1) return "!!!";
  return "";
}

std::filesystem::path crm_report_folder(const Context& cx, const char* layout) {
  return shell::lib::resource_folder(
      cx, {"qel_reports_dir", "reports", "crm", [layout](const std::filesystem::path& p) {
             std::error_code ec;
             // The overload with an error code reports failure as false instead of throwing, so an
             // unreadable folder just counts as one without the layout.
             return std::filesystem::exists(p / layout, ec);
           }});
}

std::optional<report::Document> card_document(Context& cx, double client, const CardTexts& c) {
  auto layout =
      report::read_layout(crm_report_folder(cx, "kart_kli.xml") / "kart_kli.xml", cx.errors());
  if (!layout) return std::nullopt;
  // Takes its text by value, so the caller's CardTexts keep their carriage returns while the
  // report gets line feeds.
  auto lines = [](std::string v) {
    for (char& ch : v)
      if (ch == '\r') ch = '\n';
    return Value(v);
  };
  // The variables have to be set before render, as the layout draws on them by name.
  cx.vars->set("kr_ktr", Value("[" + text::alltrim(text::str(client, 6)) + "]"));
  cx.vars->set("kr_opis", lines(c.opis));
  cx.vars->set("kr_kntk", lines(c.kontakt));
  cx.vars->set("kr_sam", lines(c.pojazdy));
  cx.session->go_top(kCardList);
  report::AliasReportData data(cx, {}, kCardList);
  return report::render(*layout, data);
}

}  // namespace qel::crm

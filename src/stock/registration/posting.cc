// The posting of a stock document into a warehouse: its number, the
// register entry, every line onto its stock card, batches, turnover line,
// serial number and currency prices, and for a purchase the purchase header
// and the supplier's open orders. A value above 100 posts the target leg of
// a transfer into warehouse value - 100 with the quantities negated.
#include <filesystem>

#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/run_state.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "stock/registration/stock_report.h"
#include "stock/window/desk.h"
#include "trade/batches.h"
#include "trade/header_sets.h"
#include "trade/numbering.h"
#include "trade/orders.h"
#include "trade/sales_line.h"
#include "trade/stock_card.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::Fields;
using trade::num;
using trade::txt;

namespace {

// Strips spaces only, at both ends; a text of nothing but spaces gives an empty one. Table fields
// are compared and tested through it, since their texts may carry padding.
std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// pos counts from 1, so position 40 is p[39]. A parameter string shorter than pos counts as
// switched off.
bool std_param(Context& cx, int pos) {
  const std::string p = trade::var_text(cx, "std_param");
  return static_cast<int>(p.size()) >= pos && p[pos - 1] == '1';
}

// The car-service sibling's issue list: LRW when the service sibling owns
// it, else its own file opened for the one record.
class ServiceIssueList {
 public:
  // Leaves alias_ empty when ser_pth is blank or the file could not be opened; the caller tests
  // for that and then writes no service record.
  explicit ServiceIssueList(Context& cx) : s_(*cx.session) {
    const std::string pth = trim(trade::var_text(cx, "ser_pth"));
    if (pth.empty()) return;
    const std::filesystem::path folder = data::data_file(cx, pth);
    if (store::WorkArea* wa = s_.area("LRW")) {
      std::error_code ec;
      // Compares the folders as they are on disk, so two spellings of one path still match. The
      // form with an error code does not throw: a folder that cannot be examined counts as
      // different, and the file is then opened separately.
      if (std::filesystem::equivalent(wa->table->path().parent_path(), folder, ec)) {
        alias_ = "LRW";
        return;
      }
    }
    store::UseOptions uo;
    uo.alias = "LRW_SER";
    uo.area = -1;
    // The current work area is noted and selected again afterwards, whether the opening worked or
    // not, so that the posting goes on in the area it had.
    const int back = s_.current();
    if (s_.use(s_.resolve_table_path(folder / "lista_rw"), uo)) {
      alias_ = "LRW_SER";
      own_ = s_.area_of("LRW_SER");
    }
    s_.select(back);
  }
  // own_ is set only for a file opened here. An LRW found already open belongs to someone else and
  // stays open.
  ~ServiceIssueList() {
    if (own_) s_.close(own_);
  }
  const std::string& alias() const { return alias_; }

 private:
  store::Session& s_;
  std::string alias_;
  int own_ = 0;
};

}  // namespace

// Posts the lines of DOK in a fixed order: warehouse opened, checks, number drawn, register entry
// opened, lines posted, totals written to the entry, then the purchase header and supplier orders,
// and last the active warehouse pole_akt_ opened again. Values 0 and 100 name no warehouse and do
// nothing; 105 is the target leg into warehouse 5. A failed opening or entry sets stop only on the
// source leg.
void Desk::pole_rej_mag(int w) {
  if (w == 0 || w == 100) return;
  store::Session& s = *cx_.session;
  const bool target = w > 100;
  const int mg = target ? w - 100 : w;
  const std::string kind = text("pole_typ");
  const std::string sk = kind.substr(0, 2);
  const bool purchase = sk == "PZ";
  ui::Notice wait;
  if (cx_.dialogs) wait = cx_.dialogs->notice("Inicjowanie magazynu, czekaj...");
  const bool opened = data::open_mag(cx_, mg, true);
  wait.close();
  if (!opened) {
    tell("Uruchom program ponownie...",
         "Błąd otwarcia danych... " + data::text_var(cx_, "glob_file"));
    if (!target) stop = 1;
    data::open_mag(cx_, pole_akt_, true);
    return;
  }
  // Checked before a number is drawn or a record appended, so a refused issue leaves neither a gap
  // in the numbering nor an empty entry.
  if (!target && (sk == "RW" || sk == "DW")) {
    trade::set_var(cx_, "error_ktrk", Value(std::string()));
    if (!trade::check_ktrk(cx_, "DOK", "FV")) {
      refuse_stock(cx_, trade::var_text(cx_, "error_ktrk"), false);
      stop = 1;
      return;
    }
  }
  // A third letter K marks a correction. With std_oskorm at "T" a document "RWK" draws from the
  // counter "RWK"; otherwise it shares the counter "RW".
  const bool correction = kind.size() == 3 && kind[2] == 'K';
  const std::string counter = correction && trade::var_text(cx_, "std_oskorm") == "T" ? kind : sk;
  const Date dt = date("pole_data");
  const double number = trade::get_fnum(cx_, mg, counter);
  // The year is kept as two digits: 2031 gives 31, and an empty date gives 0.
  const int yy = dt.empty() ? 0 : dt.year() % 100;
  const std::string series = trade::stock_series(trade::var_text(cx_, "glob_opis"), mg);
  const std::string suffix = trade::var_text(cx_, "pex_cent_dop");
  double fw = 0, fw_year = 0;
  // A second number is drawn from the counter FW only for a purchase with mm_unia "U" and ch_dnf
  // off. In other cases fw and fw_year stay 0 and are written to the purchase header as 0.
  if (purchase && trade::var_text(cx_, "mm_unia") == "U" && !flag("ch_dnf")) {
    fw = trade::get_fnum(cx_, 0, "FW");
    fw_year = yy;
  }
  set("pole_nr", Value(number, 0));
  set("pole_rr", Value(yy));
  set("pole_op", Value(series));
  const std::string doc_text = trade::number_text(number, dt, series, suffix);
  const DateTime now = cx_.clock().now();
  // The entry is opened before the lines because each turnover, batch and serial record carries
  // its number ne. Its amounts are filled in after the loop, when the totals are known.
  const double ne = trade::open_entry(cx_, "REJ",
                                      {{"data", Value(dt)},
                                       {"data_rej", Value(now.date())},
                                       {"godzina", Value(trade::time_of_day(now))},
                                       {"time_rej", Value(pole_tm_)}});
  if (ne == 0) {
    if (!target) stop = 1;
    data::open_mag(cx_, pole_akt_, true);
    return;
  }
  // The record is remembered because the work on the lines may move REJ; the entry is found again
  // by it after the loop.
  const uint32_t rej_rec = s.recno("REJ");
  const double ktr = num("pole_ktr");
  const bool keb = trade::var_flag(cx_, "test_keb");
  double wz = 0, wr = 0, ws = 0, wt = 0, svc_z = 0, svc_t = 0;
  // These three follow the contract data of the line posted last, and go into the register entry
  // and the purchase header. A document with no posted line keeps the start values.
  std::string last_kat = "-------";
  Value last_dt = Value(Date());
  double last_nr = 0;
  int lp = 0;
  const char* goods = trade::is_open(s, "CNZ") ? "CNZ" : "CN";
  s.go_top("DOK");
  while (!s.eof("DOK")) {
    const double il0 = trade::num(s, "DOK", "ilosc");
    const std::string status = trade::txt(s, "DOK", "status");
    // Lines with quantity 0 or status X are not posted and take no line number: with the second of
    // three lines at 0, the other two get licz_porz 1 and 2.
    if (il0 == 0 || status == "X") {
      s.skip(1, "DOK");
      continue;
    }
    const double ind = trade::num(s, "DOK", "indeks");
    const uint32_t rec = s.recno("DOK");
    const bool has_goods = trade::seek_index(s, goods, ind);
    // service speaks of the goods card, whose uzup begins with U. It is not the same as status "U"
    // on the document line, which is tested further down for the service totals; either can hold
    // without the other.
    const bool service = has_goods && trade::txt(s, goods, "uzup").starts_with("U");
    // Decides when the batches are handled: for a contract line upd_dsp runs before the stock card
    // and its result becomes cen_zak, otherwise it runs after upd_mg and its result is not used
    // here.
    const bool contract = keb && !service;
    const std::string kat = trade::txt(s, "DOK", "kontr_kat");
    // Both are cleared for each line, since they are read back below; a value left by the previous
    // line would otherwise be taken as this line's cost or old price.
    trade::set_var(cx_, "cen_zak", Value(0.0));
    trade::set_var(cx_, "old_cenaz", Value(0.0));
    {
      // The batches and the stock card change under one lock, which is released at the closing
      // brace. The turnover record and the rest of the line are written after that, so the lock is
      // held for as short as possible.
      trade::PostingLock lock(cx_);
      if (contract && !target)
        trade::set_var(cx_, "cen_zak", Value(trade::upd_dsp(cx_, sk, ind, il0, kat)));
      // The trade calls may move DOK, so it is put back on this line before its fields are read.
      // The same return follows each such call in the loop.
      s.go(rec, "DOK");
      // The target leg passes the quantity negated: a transfer line of 5 reaches the stock card as
      // -5, and the receiving warehouse gains what the source gave up.
      trade::upd_mg(cx_, trade::MgLine{kind, ind, target ? -il0 : il0,
                                       trade::num(s, "DOK", "cenaz"), trade::num(s, "DOK", "cenar"),
                                       trade::num(s, "DOK", "cenas"), trade::num(s, "DOK", "cenat"),
                                       trade::txt(s, "DOK", "waluta"), service ? "U" : "F"});
      s.go(rec, "DOK");
      if (!contract && !target) {
        // A purchase returns only from the batches; its own batch record
        // below is written for what came in.
        if (!purchase || !service) trade::upd_dsp(cx_, sk, ind, il0, kat);
      }
    }
    s.go(rec, "DOK");
    double il = il0;
    // Issues and transfers are valued at the cost in cen_zak. On the source leg that cost is
    // written back to DOK, also as cenar except for MM, so the prices read just below already hold
    // it. The target leg writes nothing back and takes the prices as they stand in DOK.
    if (sk == "RW" || sk == "DW" || sk == "MM") {
      const double cost = trade::var_num(cx_, "cen_zak");
      if (!target) {
        Fields back = {{"cenaz", Value(cost, 4)}};
        if (sk != "MM") back.push_back({"cenar", Value(cost, 4)});
        s.replace("DOK", back);
      }
      // Only il changes its sign, for the turnover record and the document totals; il0 stays as
      // entered. For "MM-" with il0 5 and a cost of 10, the turnover gets -5 and wz falls by 50.
      if (!target && (kind == "MM-" || kind == "MM.")) il = -il0;
    }
    const double cz = trade::num(s, "DOK", "cenaz"), cr = trade::num(s, "DOK", "cenar");
    const double cs = trade::num(s, "DOK", "cenas"), ct = trade::num(s, "DOK", "cenat");
    Fields obr = {{"indeks", Value(ind, 0)},
                  {"ilosc", Value(il, 3)},
                  {"vat", Value(trade::num(s, "DOK", "vat"), 0)},
                  {"rodzaj", Value(sk)},
                  {"data", Value(dt)},
                  {"num_ewid", Value(ne, 0)},
                  {"time_rej", Value(pole_tm_)},
                  {"cenaz", Value(cz, 4)},
                  {"cenar", Value(cr, 4)},
                  {"cenas", Value(cs, 4)},
                  {"cenat", Value(ct, 4)},
                  {"waluta", Value(trade::txt(s, "DOK", "waluta"))},
                  {"kontrahent", Value(num("pole_ktr"), 0)},
                  {"data_waz", trade::val(s, "DOK", "data_waz")},
                  {"kontr_nr", Value(trade::num(s, "DOK", "kontr_nr"), 0)},
                  {"kontr_dt", trade::val(s, "DOK", "kontr_dt")},
                  {"kontr_kat", Value(kat)},
                  {"status", Value(status == "U" ? "U" : "")},
                  {"licz_porz", Value(++lp)}};
    // The stock card was updated above, so stan is the balance after this line. Service goods get
    // no balance, nor does an item without a card.
    if (!service && trade::seek_index(s, "MG", ind))
      obr.push_back({"stan", Value(trade::num(s, "MG", "stan"), 3)});
    s.append_blank("OBR");
    s.replace("OBR", obr);
    // A part of the totals, not an addition to them: the same line is also counted in wz and wt
    // below. With il 2 and cz 10, both svc_z and wz grow by 20.
    if (status == "U") {
      svc_z += il * cz;
      svc_t += il * ct;
    }
    if (purchase) {
      const double old = trade::var_num(cx_, "old_cenaz");
      // The supplier on the goods card changes only when this purchase is cheaper than the old
      // price. With an old price of 12 and a new one of 10 the card takes this supplier; with 10
      // and 12, or with no old price, it keeps the one it has.
      if (std_param(cx_, 40) && !service && old != 0 && old > cz && ktr != 0 &&
          trade::seek_index(s, goods, ind))
        s.replace(goods, {{"dostawca", Value(ktr, 0)}});
      // Only goods coming in make a batch; a negative purchase line is a return and was taken from
      // the existing batches above. The new batch starts with its whole quantity in stock, so
      // weszlo and stan are equal.
      if (il > 0 && !target) {
        s.append_blank("DSP");
        s.replace("DSP", {{"num_ewid", Value(ne, 0)},
                          {"data", Value(dt)},
                          {"z_dnia", Value(date("pole_datas"))},
                          {"dostawca", Value(ktr, 0)},
                          {"indeks", Value(ind, 0)},
                          {"weszlo", Value(il, 3)},
                          {"weszlo_l", Value(il, 3)},
                          {"stan", Value(il, 3)},
                          {"stan_l", Value(il, 3)},
                          {"cenaz", Value(cz, 4)},
                          {"seria", Value(trade::txt(s, "DOK", "seria"))},
                          {"taryfa", Value(trade::txt(s, "DOK", "taryfa"))},
                          {"kraj", Value(trade::txt(s, "DOK", "kraj"))},
                          {"kontr_nr", Value(trade::num(s, "DOK", "kontr_nr"), 0)},
                          {"kontr_dt", trade::val(s, "DOK", "kontr_dt")},
                          {"kontr_kat", Value(kat)},
                          {"lokal", Value(trade::txt(s, "DOK", "lokal"))},
                          {"time_rej", Value(pole_tm_)}});
      }
    }
    wz += il * cz;
    wr += il * cr;
    ws += il * cs;
    wt += il * ct;
    // The serial record carries il0, the quantity as entered, even where the turnover record has
    // the sign turned.
    if (!trim(trade::txt(s, "DOK", "seria")).empty()) {
      s.append_blank("SER");
      s.replace("SER", {{"indeks", Value(ind, 0)},
                        {"kod_prod", Value(trade::txt(s, "DOK", "kod_prod"))},
                        {"ilosc", Value(il0, 3)},
                        {"seria", Value(trade::txt(s, "DOK", "seria"))},
                        {"data_waz", trade::val(s, "DOK", "data_waz")},
                        {"rodzaj", Value(sk)},
                        {"data", Value(dt)},
                        {"num_ewid", Value(ne, 0)},
                        {"time_rej", Value(pole_tm_)}});
    }
    const std::string wal = trim(trade::txt(s, "DOK", "waluta"));
    // Only prices in a foreign currency go on to DEW: a blank currency, PLN and ZLP are left out,
    // as is the whole step when DEW is not open.
    if (!wal.empty() && wal != "PLN" && wal != "ZLP" && trade::is_open(s, "DEW")) {
      const bool blocked =
          trade::seek_index(s, goods, ind) && trade::txt(s, goods, "status_2") == "T";
      const std::string user = trade::var_text(cx_, "has_user");
      // An existing record gets a new change mark, a missing one is appended with its creation
      // mark. DEW then stands on the item's record in both cases, which the replace of f below
      // relies on.
      if (trade::seek_index(s, "DEW", ind)) {
        s.replace(
            "DEW",
            {{"time_upd", Value(pole_tm_)}, {"user_upd", Value(user)}, {"jak_upd", Value("m")}});
      } else {
        s.append_blank("DEW");
        s.replace("DEW", {{"indeks", Value(ind, 0)},
                          {"kod_prod", Value(trade::txt(s, "DOK", "kod_prod"))},
                          {"time_rej", Value(pole_tm_)},
                          {"user_rej", Value(user)},
                          {"jak_rej", Value("m")}});
      }
      Fields f = {{"taryfa", Value(trade::txt(s, "DOK", "taryfa"))}};
      const std::pair<const char*, const char*> pairs[] = {
          {"cena_dew_d", "wal_dew_d"}, {"cena_dew_h", "wal_dew_h"}, {"cena_dew_t", "wal_dew_t"}};
      // Matched to pairs by position: cena_dew_h goes to cenah and its currency to waluta_h. The
      // two lists must be changed together.
      const std::pair<const char*, const char*> into[] = {
          {"cenar", "waluta_r"}, {"cenah", "waluta_h"}, {"cenat", "waluta"}};
      for (int i = 0; i < 3; ++i) {
        const double p = trade::num(s, "DOK", pairs[i].first);
        // A price of 0 on the line never overwrites anything. For blocked goods a price already
        // present stays and only an empty one is filled: cenar 4 remains 4, while cenar 0 takes
        // the line's price. Price and currency are written together, so they cannot come from
        // different deliveries.
        if (p != 0 && (trade::num(s, "DEW", into[i].first) == 0 || !blocked)) {
          f.push_back({into[i].first, Value(p, 3)});
          f.push_back({into[i].second, Value(trade::txt(s, "DOK", pairs[i].second))});
        }
      }
      s.replace("DEW", f);
    }
    last_kat = kat;
    last_dt = trade::val(s, "DOK", "kontr_dt");
    last_nr = trade::num(s, "DOK", "kontr_nr");
    // Back on the line before stepping on, since the calls above may have moved DOK; skipping from
    // another record would repeat lines or miss some.
    s.go(rec, "DOK");
    s.skip(1, "DOK");
  }

  // The register entry's values.
  double vat_sum = 0;
  // The fields are gathered first and written in one replace once the tax amounts and order_line
  // have been added. For a PW with ch_prod on, the contractor comes from std_pw_pr, not from the
  // document.
  Fields rej = {
      {"dokument", Value(doc_text)},
      {"rodzaj", Value(sk)},
      {"kontrahent",
       Value(sk == "PW" && flag("ch_prod") ? trade::var_num(cx_, "std_pw_pr", 8000) : ktr, 0)},
      {"dokument_k", Value(text("pole_dok"))},
      {"z_dnia", Value(date("pole_datas"))},
      {"wart_z", Value(wz, 3)},
      {"wart_r", Value(wr, 3)},
      {"wart_s", Value(ws, 3)},
      {"wart_t", Value(wt, 3)},
      {"waluta", Value(trade::var_text(cx_, "mm_waluta", "PLN"))},
      {"termin", Value(date("pole_termin"))},
      {"user", Value(trade::var_text(cx_, "has_user"))},
      {"uwagi", Value(text("pole_uwagi"))},
      {"koszt_trk", Value(svc_z, 3)},
      {"wart_r_us", Value(svc_z, 3)},
      {"koszt_trz", Value(svc_t, 3)},
      {"dost_nf", Value(purchase && flag("ch_dnf") ? "T" : "")},
      {"stat_pot", Value(purchase && flag("ch_wlasne") ? "T" : "")},
      {"kurs_sr", Value(trade::var_num(cx_, "mm_kurs", 1), 6)},
      {"tabela", Value(trade::var_text(cx_, "mm_tab"))},
      {"tab_data", cx_.vars->get("mm_tabd")},
      {"kontr_kat", Value(last_kat)},
      {"kontr_dt", last_dt},
      {"kontr_nr", Value(last_nr, 0)},
      {"vin", Value(text("pole_vin"))},
      {"komis", Value(text("pole_kom"))},
      {"nr_rej", Value(text("pole_nrj"))}};
  // Each rate's tax goes both to the entry and to the mm_v variable of the same rate. The sum is
  // rounded only once, at the end, for mm_vat.
  for (int r : trade::kTaxedRates) {
    const std::string k = std::to_string(r);
    const double v = num("pole_v" + k);
    vat_sum += v;
    rej.push_back({"vat_" + k, Value(v, 3)});
    trade::set_var(cx_, "mm_v" + k, Value(v));
  }
  for (const auto& key : trade::kRateSuffixes) {
    const std::string k(key);
    rej.push_back({"wart_r_" + k, Value(num("pole_n" + k), 3)});
    trade::set_var(cx_, "mm_r" + k, Value(num("pole_n" + k)));
  }
  trade::set_var(cx_, "mm_brutto", Value(num("pole_brutto")));
  trade::set_var(cx_, "mm_vat", Value(trade::r2(vat_sum)));
  if (sk == "RW") {
    const std::string sys = text("pole_system");
    // The position is filled with zeros to six digits, so 123 under the system YOP gives
    // "YOP-000123". Without YOP or VUD the line holds a fixed word chosen by ch_prod.
    const std::string pos = [&] {
      std::string p = text::str(num("pole_pozycja"), 6);
      for (char& ch : p)
        if (ch == ' ') ch = '0';
      return p;
    }();
    const std::string line = sys == "YOP"      ? "YOP-" + pos
                             : sys == "VUD"    ? "VUD-" + pos
                             : flag("ch_prod") ? "JUX"
                                               : "QEL";
    rej.push_back({"order_line", Value(line)});
  }
  // REJ may have moved while the lines were posted; without this return the totals would overwrite
  // another document's entry.
  s.go(rej_rec, "REJ");
  s.replace("REJ", rej);
  if (sk == "RW" && text("pole_system") == "VUD") {
    // Lives only for this one record: an issue list opened here is closed at the end of the block.
    // If none is available the posting goes on without the record.
    ServiceIssueList list(cx_);
    if (!list.alias().empty()) {
      const std::string& a = list.alias();
      s.append_blank(a);
      s.replace(a, {{"pozycja", Value(num("pole_pozycja"), 0)},
                    {"zlecenie", Value(0)},
                    {"serwis", Value(0)},
                    {"wart_z", Value(wz, 3)},
                    {"wart_s", Value(ws, 3)},
                    {"magazyn", Value(mg)},
                    {"system", Value(0)},
                    {"firma", Value(0)},
                    {"num_ewid", Value(ne, 0)},
                    {"data", Value(dt)},
                    {"dokument", Value(doc_text)},
                    {"dokument_k", Value(text("pole_dok"))},
                    {"kategoria", Value(ktr, 0)},
                    {"rodzaj", Value("RW")},
                    {"data_rej", Value(now.date())},
                    {"godz_rej", Value(trade::time_of_day(now))},
                    {"data_upd", Value(now.date())},
                    {"godz_upd", Value(trade::time_of_day(now))},
                    {"time_rej", Value(pole_tm_)},
                    {"kod_sp", Value(0)},
                    {"nr_nadwoz", Value(text("pole_dok").substr(1, 17))}});
    }
  }
  if (purchase) {
    s.append_blank("DOST");
    s.replace("DOST", {{"num_ewid", Value(ne, 0)},
                       {"time_rej", Value(pole_tm_)},
                       {"faktura", Value(number, 0)},
                       {"rok", Value(yy)},
                       {"opis", Value(series)},
                       {"opis_dod", Value(suffix)},
                       {"data", Value(dt)},
                       {"data_wp", Value(dt)},
                       {"magazyn", Value(mg)},
                       {"wartosc_z", Value(num("pole_brutto"), 3)},
                       {"dostawca", Value(ktr, 0)},
                       {"termin", Value(date("pole_termin"))},
                       {"platnosc", Value(trade::var_text(cx_, "mm_forma"))},
                       {"data_rej", Value(now.date())},
                       {"godzina", Value(trade::time_of_day(now))},
                       {"dokument", Value(text("pole_dok"))},
                       {"z_dnia", Value(date("pole_datas"))},
                       {"uwagi", Value(trade::var_text(cx_, "mm_uw1"))},
                       {"stat_ue", Value(trade::var_text(cx_, "mm_unia"))},
                       {"kurs_euro", Value(trade::var_num(cx_, "mm_kurs", 1), 4)},
                       {"kurs_eurov", Value(trade::var_num(cx_, "mm_kurs2", 1), 4)},
                       {"tabela", Value(trade::var_text(cx_, "mm_tab"))},
                       {"tabelav", Value(trade::var_text(cx_, "mm_tab2"))},
                       {"tab_data", cx_.vars->get("mm_tabd")},
                       {"tab_datav", cx_.vars->get("mm_tabd2")},
                       {"wart_ue", Value(wt, 3)},
                       {"waluta_ue", Value(trade::var_text(cx_, "mm_waluta"))},
                       {"dost_nf", Value(flag("ch_dnf") ? "T" : "")},
                       {"rejestr", Value(flag("ch_dnf") ? "N" : "")},
                       {"num_wewn", Value(fw, 0)},
                       {"rok_wewn", Value(fw_year, 0)},
                       {"kontr_kat", Value(last_kat)},
                       {"kontr_dt", last_dt},
                       {"kontr_nr", Value(last_nr, 0)}});
    // Supplier orders, then the substitutes of the item with what is left.
    s.go_top("DOK");
    // A second walk over DOK, begun when all lines are posted and the purchase header is written.
    // Returns and lines with status X realise no orders.
    while (!s.eof("DOK")) {
      const double il = trade::num(s, "DOK", "ilosc");
      const uint32_t rec = s.recno("DOK");
      if (il >= 0 && trade::txt(s, "DOK", "status") != "X") {
        const double ind = trade::num(s, "DOK", "indeks");
        const std::string kat = trade::txt(s, "DOK", "kontr_kat");
        // zdejm_zam gives back the quantity that found no open order. With 10 delivered and 6 on
        // order for the item, the remaining 4 are then offered to the substitutes.
        double left = trade::zdejm_zam(cx_, "D", ktr, ind, il, kat);
        if (left > 0 && trade::seek_index(s, "CN", ind)) {
          const std::string group = trim(trade::txt(s, "CN", "zamiennik"));
          if (!group.empty()) {
            // The group is read into a list before any order is touched, because the walk depends
            // on the position and tag of CN, which the calls below could disturb. The tag in force
            // before is restored as soon as the list is complete.
            std::vector<double> members;
            store::WorkArea* cn = s.area("CN");
            const int order = s.order_number(*cn);
            s.set_order(*cn, 5);
            if (s.seek(*cn, Value(group)))
              while (!s.eof("CN") && trim(trade::txt(s, "CN", "zamiennik")) == group) {
                members.push_back(trade::num(s, "CN", "indeks"));
                s.skip(1, "CN");
              }
            s.set_order(*cn, order);
            for (double m : members) {
              if (left <= 0) break;
              // The item belongs to its own group and has had its turn above. Each other member
              // receives only what the one before it left, until nothing remains.
              if (m == ind) continue;
              left = trade::zdejm_zam(cx_, "D", ktr, m, left, kat);
            }
          }
        }
      }
      s.go(rec, "DOK");
      s.skip(1, "DOK");
    }
    if (trade::seek_in(s, "DST", 1, Value(ktr, 0)))
      s.replace("DST", {{"data_opr", Value(now.date())}, {"system_opr", Value("QEL")}});
  }
  s.flush();
  // The variables from here on tell the rest of the program which number the document got; they
  // are set only after the flush, when its records have been written.
  trade::set_var(cx_, "mm_numer", Value(number, 0));
  trade::set_var(cx_, "mm_rok", Value(yy));
  trade::set_var(cx_, "mm_litera", Value(series));
  trade::set_var(cx_, "mm_dop", Value(suffix));
  trade::set_var(cx_, "mm_unia_nr", Value(fw, 0));
  trade::set_var(cx_, "mm_unia_rk", Value(fw_year, 0));
  trade::set_var(cx_, "mm_rejestr", Value(true));
  trade::set_var(cx_, "mm_wydruk", Value(false));
  save_plk(header_path());
  ui::Notice back;
  if (cx_.dialogs) back = cx_.dialogs->notice("Inicjowanie aktywnego magazynu, czekaj...");
  // The document is complete by now, so a failure here is only reported: stop is not set and
  // nothing is taken back.
  if (!data::open_mag(cx_, pole_akt_, true))
    tell("Uruchom program ponownie...",
         "Błąd otwarcia danych... " + data::text_var(cx_, "glob_file"));
  back.close();
}

}  // namespace qel::stock

/*
 * Builds, stores and prints the thank-you letter of one CRM record. Templates come from
 * load_letters, which falls back to the built-in Polish texts; letter_record reads the record's
 * codes, letter_values turns them into placeholder values, merge_letter puts those into a template
 * and letter_document renders the finished text. The tables are read through the session's shared
 * work areas, and the templates and printout go through the shared variable store, so loading and
 * printing both change variables. Templates and letters part their lines with a carriage return
 * until letter_document makes line feeds of them.
 */
#include "crm/letter/thanks_letter.h"

#include <system_error>

#include "crm/card/client_card.h"
#include "crm/folders/crm_folders.h"
#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "crm/vehicle/drive_schedule.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/report/alias_report_data.h"
#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/letterhead_images.h"
#include "shell/settings/folder_settings.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

// The order is part of the contract: load_letters and save_letters pair these names by index with
// their own arrays of pointers, so a new or moved name must change in all three places.
constexpr const char* kNames[5] = {"list_tekst_m", "list_tekst_k", "list_tekst2_m", "list_tekst2_k",
                                   "list_miasto"};

// The placeholders stay in the text as they are, here and in the body; merge_letter fills them
// later. The form of address changes only the salutation in this part.
std::string frame(bool woman, const std::string& body) {
  const std::string cr(1, kCr);
  return "<<MIASTO>>; <<DATA>>" + cr + cr + "<<KL_NAZWISKO>>" + cr + "<<KL_IMIE>>" + cr +
         "<<KL_MIASTO>>" + cr + "<<KL_ADRES>>" + cr + cr + cr + cr +
         (woman ? "Szanowna Pani," : "Szanowny Panie,") + cr + cr + cr + cr + body + cr + cr +
         "Szef Sprzedaży: Jan Nowak" + cr + cr + "Doradca Handlowy: <<PR_IMIE>> <<PR_NAZWISKO>>" +
         cr;
}

// Both forms share one text and differ only in the pronouns, so a change of wording here reaches
// the M and the K template alike.
std::string order_body(bool woman) {
  const std::string cr(1, kCr);
  return std::string(
             "Serdecznie dziękujemy za złożenie zamówienia na samochód marki Opel, model "
             "\"<<MODEL>>\".") +
         cr + "Zapewniamy, że dołożymy wszelkich starań, aby zamówienie zostało zrealizowane " +
         "starannie i terminowo." + cr +
         "W załączeniu przesyłamy katalog akcesoriów, które mogą uatrakcyjnić " +
         (woman ? "Pani" : "Pana") + " samochód." + cr +
         "O przebiegu realizacji zamówienia będzie " + (woman ? "Panią" : "Pana") +
         " informował nasz doradca handlowy <<PR_IMIE>> <<PR_NAZWISKO>> (tel.<<PR_TELEFON>>, "
         "tel.kom.<<PR_KOMORKA>>, e-mail: <<PR_EMAIL>>)." +
         cr + cr + "Z poważaniem";
}

// The make is taken from the vehicle through <<MARKA>>, where the order text has it written out.
std::string purchase_body(bool woman) {
  const std::string cr(1, kCr);
  return std::string("Dziękujemy za zaufanie, jakim ") +
         (woman ? "obdarzyła Pani" : "obdarzył Pan") +
         " naszą firmę, kupując samochód marki <<MARKA>> <<MODEL>>." + cr +
         "Życzymy wielu lat bezpiecznej i przyjemnej jazdy." + cr +
         "Zapraszamy na naszą stronę internetową www.salon.example.pl; dział sprzedaży: "
         "tel. 22 000 00 01, serwis: tel. 22 000 00 02, części i akcesoria: tel. 22 000 00 03. "
         "Znajdzie tam " +
         (woman ? "Pani" : "Pan") + " informacje o promocjach i imprezach." + cr +
         "Wkrótce poprosimy o wypełnienie ankiety zadowolenia klienta." + cr + cr +
         "Mamy nadzieję na długą i owocną współpracę.";
}

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(shell::lib::field_text(s, alias, f));
}

// The result has one entry per asked field, in the order asked, whatever happens; callers index it
// without checking. Entries stay empty when the table does not open, the code is 0 or no row has
// the code.
std::vector<std::string> lookup(Context& cx, const char* alias, double code,
                                std::initializer_list<const char*> fields) {
  store::Session& s = *cx.session;
  std::vector<std::string> out(fields.size());
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa || code == 0) return out;
  // Made before the seek, which moves the record pointer other code shares through the same area.
  shell::lib::RecordGuard back(s, alias);
  if (!shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1)) return out;
  size_t i = 0;
  for (const char* f : fields) out[i++] = t(s, alias, f);
  return out;
}

}  // namespace

LetterTemplates default_letters() {
  LetterTemplates d;
  d.order_m = frame(false, order_body(false));
  d.order_k = frame(true, order_body(true));
  d.purchase_m = frame(false, purchase_body(false));
  d.purchase_k = frame(true, purchase_body(true));
  d.miasto = "Warszawa";
  return d;
}

// Each value falls back on its own: if only list_tekst_m is known, that text is used with four
// defaults. A stored text that is empty counts as present and stays empty, while a value that is
// not text counts as missing.
LetterTemplates load_letters(Context& cx) {
  // Additive keeps the variables already in the store, such as mb_logo_fak, which letter_document
  // reads later.
  if (data::data_file_exists(cx, "LIST.MEM"))
    cx.vars->restore(data::data_file(cx, "LIST.MEM"), vars::Restore::Additive);
  const LetterTemplates d = default_letters();
  LetterTemplates l;
  const std::string* defaults[5] = {&d.order_m, &d.order_k, &d.purchase_m, &d.purchase_k,
                                    &d.miasto};
  std::string* into[5] = {&l.order_m, &l.order_k, &l.purchase_m, &l.purchase_k, &l.miasto};
  for (size_t i = 0; i < 5; ++i) {
    const Value* v = cx.vars->find(kNames[i]);
    *into[i] = v && v->is_text() ? v->text() : *defaults[i];
  }
  return l;
}

bool save_letters(Context& cx, const LetterTemplates& l) {
  const std::string* from[5] = {&l.order_m, &l.order_k, &l.purchase_m, &l.purchase_k, &l.miasto};
  // The variables are set first because the save below is given only their names, not the texts.
  for (size_t i = 0; i < 5; ++i) cx.vars->set(kNames[i], Value(*from[i]));
  return save_settings_locked(cx, "LIST.MEM", {kNames, kNames + 5});
}

// Judged by the last letter of the whole trimmed string: "anna " becomes "ANNA" and gives true. An
// empty name gives false, the M form.
bool woman_form(const std::string& osoba) {
  const std::string o = text::upper(text::alltrim(osoba));
  return !o.empty() && o.back() == 'A';
}

// A record number of 0 or past the end gives back the default LetterRecord, with rec 0, zero codes
// and empty boxes, so the caller can tell it by rec. Otherwise CRM is left standing on the record.
LetterRecord letter_record(Context& cx, uint32_t rec) {
  LetterRecord r;
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kCrm) || rec == 0 || rec > s.reccount(kCrm)) return r;
  s.go(rec, kCrm);
  r.rec = rec;
  // Any other sub-category makes the letter a purchase letter.
  r.order = trade::num(s, kCrm, "sub_kat") == 14;
  r.client = trade::num(s, kCrm, "kontrahent");
  r.vehicle = trade::num(s, kCrm, "zlecenie");
  r.employee = trade::num(s, kCrm, "pracownik");
  r.osoba = t(s, kCrm, "osoba");
  r.tel_osoba = t(s, kCrm, "tel_osoba");
  // Our card: surname nazwa_1, first name nazwa_2, postcode and town nazwa_3, address nazwa_4.
  const auto c = lookup(cx, "ODB", r.client, {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "nip"});
  // Surname and first name share the first line, which the window's get_ktnt cuts off at the first
  // carriage return to pass on as the client's name. A card with neither leaves the box empty.
  if (!c[0].empty() || !c[1].empty())
    r.client_box = c[0] + " " + c[1] + kCr + c[2] + kCr + c[3] + kCr + c[4];
  const auto p = lookup(cx, "PRAC", r.employee, {"imie", "nazwisko"});
  if (!p[0].empty() || !p[1].empty()) r.employee_box = p[0] + kCr + p[1];
  return r;
}

// The cards are looked up anew at each call, so a refreshed letter shows them as they are now. A
// code that is not found gives empty values, and its placeholders then vanish from the letter
// instead of staying visible.
std::vector<std::pair<std::string, std::string>> letter_values(Context& cx, const LetterRecord& r,
                                                               const std::string& miasto) {
  const auto c = lookup(cx, "ODB", r.client, {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"});
  const auto p =
      lookup(cx, "PRAC", r.employee, {"nazwisko", "imie", "telefon", "komorka", "email"});
  // Called for that effect alone, so it has to stay ahead of the PJ lookup.
  vehicle_description(cx, r.vehicle);  // opens PJ from the vehicle-sales side when it is there
  const auto v = lookup(cx, "PJ", r.vehicle, {"marka", "model"});
  const std::string marka = v[0], model = v[1];
  return {{"<<MIASTO>>", text::alltrim(miasto)},
          {"<<DATA>>", text::dtoc(cx.clock().today())},
          {"<<MARKA>>", marka},
          {"<<MODEL>>", model},
          {"<<KL_NAZWISKO>>", c[0]},
          {"<<KL_IMIE>>", c[1]},
          {"<<KL_MIASTO>>", c[2]},
          {"<<KL_ADRES>>", c[3]},
          {"<<PR_NAZWISKO>>", p[0]},
          {"<<PR_IMIE>>", p[1]},
          {"<<PR_TELEFON>>", p[2]},
          {"<<PR_KOMORKA>>", p[3]},
          {"<<PR_EMAIL>>", p[4]}};
}

// Keys are replaced one after another in list order, so a value that itself holds a later key, say
// a town of "<<DATA>>", is filled in turn. At most 1000 places are replaced for one key.
std::string merge_letter(const std::string& tmpl,
                         const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out = tmpl;
  for (const auto& [key, value] : values) {
    size_t at = 0;
    for (int n = 0; n < 1000; ++n) {
      at = out.find(key, at);
      if (at == std::string::npos) break;
      out.replace(at, key.size(), value);
      // The search goes on behind the inserted value, so a value holding its own key cannot loop.
      // In "<<KL_IMIE>> i <<KL_IMIE>>" with "Anna" the first hit is at 0, the search resumes at 4
      // and the second hit is at 7.
      at += value.size();
    }
  }
  return out;
}

// Gives nothing when the layout cannot be read or the cursor cannot be made. The layout is read
// first, so a missing one leaves the variables and DOP untouched.
std::optional<report::Document> letter_document(Context& cx, const std::string& letter) {
  const bool logos = text::alltrim(trade::var_text(cx, "mb_logo_fak")) == "T";
  const char* name = logos ? "list_drl.xml" : "list_dr.xml";
  auto layout = report::read_layout(crm_report_folder(cx, name) / name, cx.errors());
  if (!layout) return std::nullopt;
  // The letter takes the common letterhead folder, whatever the warehouse.
  for (auto& [n, v] : shell::lib::letterhead_images(
           shell::lib::setting_folder(cx, trade::var_text(cx, "mb_logo_pth"))))
    cx.vars->set(n, v);
  std::string lines = letter;
  for (char& ch : lines)
    if (ch == '\r') ch = '\n';
  cx.vars->set("dr_list", Value(lines));
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  // A DOP left open by other work is closed, since the cursor below takes the same alias.
  if (const int a = s.area_of("DOP")) s.close(a);
  s.select(0);
  // The report runs over the records of DOP; one dummy row gives it a single record, while the
  // letter text travels in dr_list.
  if (!s.create_cursor("DOP", {{"DUMMY", 'C', 1}}) || !s.append_blank("DOP")) return std::nullopt;
  s.replace("DOP", {{"dummy", Value("X")}});
  s.unlock("DOP");
  s.go_top("DOP");
  report::AliasReportData data(cx, {}, "DOP");
  // Rendered while DOP is still open, as the report data reads from it.
  auto doc = report::render(*layout, data);
  if (const int a = s.area_of("DOP")) s.close(a);
  return doc;
}

}  // namespace qel::crm

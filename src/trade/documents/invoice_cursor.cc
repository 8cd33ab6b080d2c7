/*
 * Keeps the header of the sales document in entry in a one-row table, MFK, that other programs can
 * read. open_station_header rebuilds the station's file to the current structure by way of the
 * cursor MFK_TMP and opens it; after that fill_mfak copies the ff_* variables into the row and
 * writes the tables out. zrob_skok and zrob_sort turn keys and numbers into actions on screen
 * objects, and get_x takes a tagged value out of a text.
 */
#include "trade/documents/invoice_cursor.h"

#include <span>
#include <vector>

#include "platform/store/copy.h"
#include "platform/store/index_set.h"
#include "platform/expr/objects.h"
#include "platform/vars/var_store.h"

namespace qel::trade {
namespace {

// Each line is name, type, width and optional decimals: "KURS,N,12,6" is a number 12 wide with 6
// decimals. UWAGI is a memo, which is why a second file is moved along with the table.
constexpr const char* kFields[] = {
    "RODZAJ,C,2",     "DATA,D,8",        "DATAS,D,8",      "ODBIORCA,N,6", "NABYWCA,N,6",
    "NAZWA_1,C,50",   "NAZWA_2,C,50",    "NAZWA_3,C,50",   "NAZWA_4,C,50", "NIP,C,15",
    "TERMIN,D,8",     "UWAGI,M,4",       "NUMER,N,8",      "ROK,N,2",      "LITERA,C,3",
    "DOP_DOD,C,3",    "DOKUMENT,C,40",   "DOK_DATA,D,8",   "FORMA,C,1",    "WALUTA,C,3",
    "KURS,N,12,6",    "RABAT,N,7,3",     "KRAJ,C,1",       "TYP_CEN,C,1",  "DEWIZY,C,1",
    "DEW_WAL,C,3",    "DEW_KURS,N,12,6", "FIX,C,1",        "REJESTR,C,1",  "WYDRUK,C,1",
    "EUR_WAL,C,3",    "EUR_KURS,N,10,6", "EUR_DAT,D,8",    "EUR_TAB,C,15", "ZAL_KWT,N,12,2",
    "ZAL_VAT,N,12,2", "ZAL_KWD,N,12,2",  "ZAL_VAD,N,12,2", "ZAL_PROC,N,3", "ZAL_OPIS,C,50",
    "KONTR_KAT,C,7",  "FORMAT,C,1",      "RABAT_K,N,12,2", "BANK,N,1"};

// How a field takes its variable.
enum class As { Text, Number, Date, Flag };

struct Source {
  const char* field;
  const char* var;
  As as;
};

// Fields without an entry here, such as EUR_WAL and BANK, are not touched by fill_mfak. FORMAT is
// added there separately.
constexpr Source kSources[] = {
    {"rodzaj", "ff_rodzaj", As::Text},     {"data", "ff_data", As::Date},
    {"datas", "ff_datas", As::Date},       {"odbiorca", "ff_ktr", As::Number},
    {"nabywca", "ff_nbc", As::Number},     {"nazwa_1", "ff_ktr_1", As::Text},
    {"nazwa_2", "ff_ktr_2", As::Text},     {"nazwa_3", "ff_ktr_3", As::Text},
    {"nazwa_4", "ff_ktr_4", As::Text},     {"nip", "ff_nip", As::Text},
    {"termin", "ff_termin", As::Date},     {"uwagi", "ff_uw1", As::Text},
    {"numer", "ff_numer", As::Number},     {"rok", "ff_rok", As::Number},
    {"litera", "ff_litera", As::Text},     {"dop_dod", "ff_dop", As::Text},
    {"dokument", "ff_dok", As::Text},      {"dok_data", "ff_data_dok", As::Date},
    {"forma", "ff_forma", As::Text},       {"waluta", "ff_waluta", As::Text},
    {"kurs", "ff_kurs", As::Number},       {"rabat", "ff_rabat", As::Number},
    {"kraj", "ff_kraj", As::Text},         {"typ_cen", "ff_tpc", As::Text},
    {"dewizy", "ff_dew", As::Text},        {"dew_wal", "ff_dew_wal", As::Text},
    {"dew_kurs", "ff_kursu", As::Number},  {"fix", "ff_fix", As::Flag},
    {"rejestr", "ff_rejestr", As::Flag},   {"wydruk", "ff_wydruk", As::Flag},
    {"zal_kwt", "ff_zal_kwt", As::Number}, {"zal_vat", "ff_zal_vat", As::Number},
    {"zal_kwd", "ff_zal_kwd", As::Number}, {"zal_vad", "ff_zal_vad", As::Number},
    {"zal_proc", "ff_zal_pr", As::Number}, {"zal_opis", "ff_zal_op", As::Text},
    {"kontr_kat", "ff_kontrakt", As::Text}};

Value field_value(Context& cx, const Source& src) {
  // An undeclared variable is read as a blank value; ff_dop, for example, is not among those
  // init_spr sets. Text and dates of the wrong type also come out empty rather than converted.
  const Value* v = cx.vars ? cx.vars->find(src.var) : nullptr;
  const Value blank;
  const Value& x = v ? *v : blank;
  switch (src.as) {
    case As::Text:
      return Value(x.is_text() ? x.text() : std::string());
    case As::Number:
      return Value(x.number());
    case As::Date:
      return Value(x.is_date() || x.is_datetime() ? x.date() : Date());
    case As::Flag:
      return Value(x.logical() ? "T" : "N");
  }
  return Value();
}

// FLUSH as the header save means it: what every open table still keeps
// back goes to the files, where another program reads it, without forcing
// the disk. A document's postings force their own tables when they end.
void write_out_all(store::Session& s) {
  for (int n : s.used_areas()) {
    store::WorkArea* wa = s.area(n);
    // Areas in use without a table have nothing to write.
    if (!wa || !wa->table) continue;
    // A waiting append first, so that its keys go out with the others; the
    // records and their count before the index pages, whose mark stays
    // set until they are written.
    wa->table->write_waiting_append();
    wa->table->write_out();
    if (wa->indexes) wa->indexes->flush();
  }
}

// Calls handle.control.method on a screen object. An object that is not there gives false and no
// message, so a key meant for a closed form does nothing.
bool press(Context& cx, const char* handle, const char* control, const char* method) {
  expr::ObjectSpace* objects = expr::objects(cx);
  if (!objects || !objects->names_object(handle)) return false;
  const std::string path[] = {handle, control, method};
  std::vector<Value> args;
  Value out;
  expr::Failure why;
  return objects->call(std::span<const std::string>(path), args, out, why);
}

}  // namespace

const store::Structure& mfk_structure() {
  // Parsed once, at the first call; the returned reference stays valid for the rest of the run.
  static const store::Structure st = [] {
    store::Structure out;
    for (const char* line : kFields) {
      store::FieldDef d;
      parse_field_line(line, d);
      out.push_back(d);
    }
    return out;
  }();
  return st;
}

bool o_dok_f(Context& cx) {
  store::Session& s = *cx.session;
  // A cursor left from an earlier call is closed first, so the alias is free. On success the new
  // one holds a single blank row.
  if (const int open = s.area_of("MFK_TMP")) s.close(open);
  s.select(0);
  if (!s.create_cursor("MFK_TMP", mfk_structure())) return false;
  return s.append_blank("MFK_TMP");
}

bool open_station_header(Context& cx, const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  store::Session& s = *cx.session;
  // The file is about to be replaced, so this session must not still hold it open.
  if (const int open = s.area_of("MFK")) s.close(open);
  if (!o_dok_f(cx)) return false;
  std::error_code ec;
  if (fs::exists(file, ec)) {
    // Removes the blank row o_dok_f added, so that it does not stand before the file's own rows.
    // If the file brings none, a blank is added again, because fill_mfak replaces in an existing
    // row.
    s.zap("MFK_TMP");
    if (!store::append_from(s, "MFK_TMP", file.string(), {})) return false;
    if (s.reccount("MFK_TMP") == 0) s.append_blank("MFK_TMP");
    s.go_top("MFK_TMP");
  }
  // The new names follow the case of the old extension: "A.DBF" is written as "_A.DBF" with memo
  // "A.FPT", anything else in lower case.
  const bool upper = file.extension() == ".DBF";
  const fs::path aside =
      file.parent_path() / ("_" + file.stem().string() + (upper ? ".DBF" : ".dbf"));
  // Written beside the target in the same folder, so the new copy takes its place by a rename and
  // the old file stays until the copy is complete.
  if (!store::copy_to(s, "MFK_TMP", aside, {})) return false;
  // Both spellings are tried, as the copy's memo may carry either on a file system that tells them
  // apart.
  for (const char* ext : {".FPT", ".fpt"}) {
    const fs::path memo = fs::path(aside).replace_extension(ext);
    if (fs::exists(memo, ec))
      fs::rename(memo, fs::path(file).replace_extension(upper ? ".FPT" : ".fpt"), ec);
  }
  fs::rename(aside, file, ec);
  if (ec) return false;
  store::UseOptions uo;
  uo.alias = "MFK";
  uo.mode = store::OpenMode::Exclusive;
  uo.area = 204;
  return s.use(file, uo);
}

void fill_mfak(Context& cx) {
  store::Session& s = *cx.session;
  if (!is_open(s, "MFK")) return;
  AreaGuard guard(cx);
  Fields f;
  // All fields are collected first and go to the row in one replace.
  for (const Source& src : kSources) f.emplace_back(src.field, field_value(cx, src));
  f.emplace_back("format", Value(var_text(cx, "ff_oo") == "T" ? "O" : ""));
  s.replace("MFK", f);
  // Puts the row into the files at once, where other programs look for it.
  write_out_all(s);
}

void zrob_skok(Context& cx, const std::string& letter) {
  struct Key {
    const char* letter;
    const char* control;
    const char* method;
  };
  static constexpr Key kKeys[] = {{"X", "bt_koniec", "click"},     {"B", "pole_rabat", "setfocus"},
                                  {"I", "pole_ilosc", "setfocus"}, {"R", "bt_rejestruj", "click"},
                                  {"N", "bt_nowy", "click"},       {"S", "bt_szukaj", "click"}};
  for (const Key& k : kKeys)
    if (letter == k.letter) press(cx, kLadaHandle, k.control, k.method);
}

void zrob_sort(Context& cx, int n) {
  static constexpr const char* kButtons[] = {"bt_ind",  "bt_ozn",  "bt_dst",
                                             "bt_inf1", "bt_inf2", "bt_naz"};
  // Buttons count from 1: n = 3 clicks bt_dst. Numbers outside 1 to 6 are ignored.
  if (n >= 1 && n <= 6) press(cx, "get_tw_obj", kButtons[n - 1], "click");
}

std::string get_x(std::string_view tag, std::string_view text) {
  const std::string open = "<" + std::string(tag) + ">";
  const std::string close = "</" + std::string(tag) + ">";
  const size_t a = text.find(open);
  const size_t b = text.find(close);
  if (a == std::string_view::npos || b == std::string_view::npos) return "";
  const size_t from = a + open.size();
  // A closing tag before the opening one gives empty text; without this test the length below
  // would wrap round to a huge value. For tag "nip" in "<nip>123</nip>", from is 5 and b is 8, so
  // three characters are returned.
  if (b < from) return "";
  return std::string(text.substr(from, b - from));
}

}  // namespace qel::trade

/*
 * Gathers everything the detail panel shows of a file's current contractor into one Panel value.
 * read_move holds the reads, calls read_panel and then, if asked, rebuilds the document lists for
 * the code found. read_panel takes the fields through PanelFields, a cache of field positions kept
 * in the context, and visits other tables for contacts, categories and the supplier check. Lookups
 * made here in those tables are wrapped in Back, so their current records are given back
 * afterwards.
 */
#include "contractors/pickers/panel.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contractors/pickers/document_lists.h"
#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/lookups.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// The order is a contract: position i here is box i of PanelBoxes and field i of PanelFields. A
// new box also shifts the enum below and needs PanelBoxes::kCount raised.
constexpr const char* kBoxes[] = {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "nazwa",
                                  "nip",     "regon",   "tel_2",   "e_mail",  "kraj",
                                  "kod_lit", "kod_bis", "info"};

std::string trimmed_number(double v) {
  return text::alltrim(text::str(v, 10));
}

// Gives an empty text for an empty date and also for a value that is no date at all, so
// blank_stamp treats both as blank.
std::string stamp(const Value& v) {
  if (v.is_datetime()) return v.datetime().empty() ? std::string() : text::ttoc(v.datetime());
  if (v.is_date()) return v.date().empty() ? std::string() : text::dtoc(v.date());
  return {};
}

bool blank_stamp(const Value& v) {
  return stamp(v).empty();
}

// The alias's record given back after a lookup, as RecordGuard gives it,
// save where the lookup left it past its end as it found it (a miss, most
// moves): then nothing moves, where going back past the end reads the file.
class Back {
 public:
  // If the alias is not open, end_ stays true and rec_ 0, which the destructor reads as "was past
  // the end".
  Back(store::Session& s, const char* alias) : s_(s), alias_(alias) {
    if (store::WorkArea* wa = shell::lib::open_area(s, alias)) {
      end_ = wa->eof;
      rec_ = wa->table->recno();
    }
  }
  // Looks the area up again instead of keeping a pointer from the constructor. A saved record
  // number is used only if the table still has it: record 7 of a table now holding 5 leads past
  // the end.
  ~Back() {
    store::WorkArea* wa = shell::lib::open_area(s_, alias_);
    if (!wa || (end_ && wa->eof)) return;
    if (!end_ && rec_ != 0 && rec_ <= wa->table->record_count())
      s_.go(rec_, alias_);
    else
      store::past_end(s_, alias_);
  }
  Back(const Back&) = delete;
  Back& operator=(const Back&) = delete;

 private:
  store::Session& s_;
  const char* alias_;
  bool end_ = true;
  uint32_t rec_ = 0;
};

// Works on the current KNTK record, so the caller must stand on the contact person. Its fields
// kat_1 to kat_5 hold category numbers, 0 for none. The key is "C" and the number in six
// characters, and a category not found in KTRG is left out.
std::string category_names(store::Session& s) {
  std::string out;
  if (!s.area_of("KTRG")) return out;
  for (int n = 1; n <= 5; ++n) {
    const double kat = trade::num(s, "KNTK", "kat_" + std::to_string(n));
    if (kat == 0) continue;
    const Back back(s, "KTRG");
    if (shell::lib::seek_in(s, *s.area("KTRG"), Value("C" + text::str(kat, 6)), 1))
      out += text::alltrim(trade::txt(s, "KTRG", "opis")) + "\r\n";
  }
  return out;
}

constexpr size_t kInfo = std::size(kBoxes) - 1;
static_assert(std::string_view(kBoxes[kInfo]) == "info");

// The fields the panel shows, after the boxes.
enum : size_t {
  // Continues at 13, right after the boxes, and must keep the order of the names added in
  // PanelFields::of. The first three values, 13 to 15, are also the last three boxes of
  // PanelBoxes. nip stands both among the boxes and here, as kNip.
  kKod = std::size(kBoxes),
  kStrefa,
  kSumaPunkt,
  kPrior1,
  kPrior2,
  kPrior3,
  kZgoda,
  kZgoda2,
  kStatus,
  kVip,
  kTest2,
  kNip,
  kTimeRej,
  kUserRej,
  kSystem,
  kDataRej,
  kUser,
  kTimeUpd,
  kUserUpd,
  kDataOpr,
  kSystemOpr
};

// Every field the panel shows, of each kind's file, found once while the
// session's tables stay open as they are (a move reads them all again).
// A fixed-width text field's bytes in the record, where the table tells
// them: plain ASCII (or a binary field) is its text in every code page, so
// the text is cut from the record, not decoded into a value first.
struct TextSlot {
  bool ok = false, binary = false;
  size_t at = 0, len = 0;
};

// Saves looking up the field names at each move. One entry per kind is built on first use.
class PanelFields {
 public:
  struct Bound {
    store::BoundFields fields;
    std::vector<TextSlot> slots;
    // Field k's text of the current record, as fields.txt(k) gives it.
    std::string txt(size_t k) const {
      // The short way needs a known slot, a current record and bytes that all lie inside it. One
      // byte of 0x80 or above in a field that is not binary, such as an accented letter, sends the
      // whole field to the decoding read.
      const TextSlot& t = slots[k];
      const store::WorkArea* wa = fields.area();
      if (t.ok && wa && !wa->eof) {
        const std::string_view raw = wa->table->raw();
        if (t.at + t.len <= raw.size()) {
          const std::string_view bytes = raw.substr(t.at, t.len);
          if (t.binary || std::all_of(bytes.begin(), bytes.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
              }))
            return std::string(bytes);
        }
      }
      return fields.txt(k);
    }
    double num(size_t k) const { return fields.num(k); }
    Value val(size_t k) const { return fields.val(k); }
  };
  const Bound& of(store::Session& s, Kind k) {
    // Another session or a changed layout drops both kinds at once, since the stored positions
    // belong to the tables as they were. A reference returned earlier is then dead, so callers
    // should ask again for each read and not keep it.
    if (session_ != &s || layout_ != s.layout()) {
      session_ = &s;
      layout_ = s.layout();
      for (auto& f : bound_) f.reset();
    }
    std::optional<Bound>& f = bound_[k == Kind::Customers ? 0 : 1];
    if (!f) {
      // Boxes first, then the rest in the order of the enum: num, val and txt are called with
      // these positions, so a name out of place would silently show another field.
      std::vector<std::string> names(std::begin(kBoxes), std::end(kBoxes));
      for (const char* n :
           {"kod",     "strefa",   "suma_punkt", "prior_1",  "prior_2",  "prior_3",  "zgoda",
            "zgoda_2", "status",   "vip",        "test_2",   "nip",      "time_rej", "user_rej",
            "system",  "data_rej", "user",       "time_upd", "user_upd", "data_opr", "system_opr"})
        names.emplace_back(n);
      const size_t count = names.size();
      f.emplace(Bound{store::BoundFields(s, alias_of(k), std::move(names)), {}});
      f->slots.resize(count);
      if (const store::WorkArea* wa = f->fields.area())
        for (size_t i = 0; i < count; ++i) {
          TextSlot& t = f->slots[i];
          // A negative position leaves the slot not ok, and txt then goes through BoundFields.
          const int at = f->fields.at(i);
          t.ok = at >= 0 && wa->table->text_slot(at, t.at, t.len);
          t.binary = t.ok && wa->table->fields()[static_cast<size_t>(at)].binary();
        }
    }
    return *f;
  }

 private:
  const store::Session* session_ = nullptr;
  uint64_t layout_ = 0;
  std::optional<Bound> bound_[2];
};

}  // namespace

// Built once, on the first call. The assert ties the thirteen boxes and three numbers to kCount,
// 16.
const std::array<std::string_view, PanelBoxes::kCount>& PanelBoxes::names() {
  static const auto n = [] {
    std::array<std::string_view, kCount> out{};
    static_assert(std::size(kBoxes) + 3 == kCount);
    std::copy(std::begin(kBoxes), std::end(kBoxes), out.begin());
    out[kKod] = "kod";
    out[kStrefa] = "strefa";
    out[kSumaPunkt] = "suma_punkt";
    return out;
  }();
  return n;
}

const std::string& PanelBoxes::at(std::string_view name) const {
  const auto& n = names();
  for (size_t i = 0; i < kCount; ++i)
    if (n[i] == name) return text_[i];
  throw std::out_of_range("no panel box " + std::string(name));
}

// The match is exact: a blank, a small letter or a padded "T " gives Unknown.
Tri tri_of(const std::string& flag) {
  if (flag == "T") return Tri::Yes;
  if (flag == "N") return Tri::No;
  return Tri::Unknown;
}

// Compares before converting to int, so 1.5 is "D" and not "A". For 0, 2 and 7 the result is
// "-BD": 2 gives 'A' + 2 - 1.
std::string category_letters(double p1, double p2, double p3) {
  std::string out;
  for (double p : {p1, p2, p3}) {
    if (p == 0)
      out += '-';
    else if (p == 1 || p == 2 || p == 3)
      out += static_cast<char>('A' + static_cast<int>(p) - 1);
    else
      out += 'D';
  }
  return out;
}

// Seeks the first person by kind and six-character code in order 1, then walks on while both
// fields still match, as equal keys lie together in that order. The order guard is declared after
// Back and so ends first: the order is restored before the record. Nobody found, or a table not
// open, gives an empty text.
std::string contact_lines(Context& cx, const char* kind, double code, bool with_categories,
                          const std::string& line_end) {
  store::Session& s = *cx.session;
  std::string out;
  store::WorkArea* wa = shell::lib::open_area(s, "KNTK");
  if (!wa) return out;
  const Back back(s, "KNTK");
  shell::lib::OrderGuard order(s, *wa, 1);
  if (!order.ok()) return out;
  const std::string key = std::string(kind) + text::str(code, 6);
  if (!s.seek(*wa, Value(key))) return out;
  for (; !s.eof("KNTK") && trade::txt(s, "KNTK", "rodzaj") == kind &&
         trade::num(s, "KNTK", "kod") == code;
       s.skip(1, "KNTK")) {
    auto t = [&](const char* f) { return text::alltrim(trade::txt(s, "KNTK", f)); };
    // With categories asked for, an entry with neither first name nor surname is passed over; the
    // loop's skip still runs, so the walk goes on.
    if (with_categories && t("imie").empty() && t("nazwisko").empty()) continue;
    out += t("imie") + " " + t("nazwisko") + " " + t("telefon") + " " + t("komorka") + " " +
           t("e_mail") + line_end;
    if (with_categories) out += category_names(s);
    out += std::string(22, '-') + line_end;
  }
  return out;
}

Panel read_panel(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  Panel p;
  p.current = s.area_of(a) && !s.eof(a);
  if (!p.current) {
    // The number boxes show "0" here, while the other boxes stay empty.
    p.boxes[kKod] = p.boxes[kStrefa] = p.boxes[kSumaPunkt] = "0";
    return p;
  }
  const PanelFields::Bound& f = cx.slot<PanelFields>().of(s, k);
  p.kod = f.num(kKod);
  for (size_t i = 0; i < std::size(kBoxes); ++i) p.boxes[i] = f.txt(i);
  p.boxes[kKod] = trimmed_number(p.kod);
  p.boxes[kStrefa] = trimmed_number(f.num(kStrefa));
  p.boxes[kSumaPunkt] = trimmed_number(f.num(kSumaPunkt));
  p.notes = text::rtrim(p.boxes[kInfo]);
  // Customers get the turnover letters above their own notes; p.boxes[kInfo] keeps the field's
  // text without them.
  if (k == Kind::Customers)
    p.notes =
        "Kategoria obrotu: " + category_letters(f.num(kPrior1), f.num(kPrior2), f.num(kPrior3)) +
        "\r\n\r\n" + p.notes;
  p.zgoda = tri_of(f.txt(kZgoda));
  p.zgoda_2 = tri_of(f.txt(kZgoda2));
  const std::string st = f.txt(kStatus);
  // Anything but U or Z counts as K, and K gets no label.
  p.status = st == "U" ? 'U' : st == "Z" ? 'Z' : 'K';
  if (p.status != 'K') p.status_label = std::string(1, p.status);
  const double vip = f.num(kVip);
  p.vip = vip == 1;
  p.at = vip == -1;
  p.vip_label = p.vip ? "VIP" : p.at ? "!" : "";
  // Comes after the VIP label because it overrides it, while p.vip and p.at stay as set. The
  // comparison is of texts: "1" warns, "2" or "10" blocks, and "0" or a blank changes nothing.
  const std::string test_2 = f.txt(kTest2);
  if (test_2 == "1")
    p.vip_label = "uwaga!";
  else if (!test_2.empty() && test_2 > "1")
    p.vip_label = "blokada";
  p.contacts =
      shell::lib::fun_zaleg(cx, f.txt(kNip)) + contact_lines(cx, letter_of(k), p.kod, true, "\r\n");
  // The time of registration is preferred; if blank, the plain date data_rej stands in. In the
  // same way user_rej gives way to user when empty.
  const Value time_rej = f.val(kTimeRej);
  const std::string user_rej = text::alltrim(f.txt(kUserRej));
  p.registered = "Kartotekę założono: (" + f.txt(kSystem) + ")  " +
                 (blank_stamp(time_rej) ? stamp(f.val(kDataRej)) : stamp(time_rej)) + " (" +
                 (user_rej.empty() ? f.txt(kUser) : user_rej) + ")  ";
  const Value time_upd = f.val(kTimeUpd);
  if (!blank_stamp(time_upd))
    p.registered += "Korygowano: " + stamp(time_upd) + " (" + f.txt(kUserUpd) + ")";
  if (k == Kind::Customers)
    p.last_operation =
        "Ostatnia operacja: " + stamp(f.val(kDataOpr)) + " (" + f.txt(kSystemOpr) + ")";
  // True only when DST is open and order 1 there has no record under the customer's code. For
  // suppliers it stays false.
  if (k == Kind::Customers && s.area_of("DST")) {
    const Back back(s, "DST");
    p.supplier_possible = !shell::lib::seek_in(s, *s.area("DST"), Value(text::str(p.kod, 6)), 1);
  }
  return p;
}

Panel read_move(Context& cx, Kind k, bool lists) {
  // Every table of the move is read under one hold: each index checked once
  // for the move; only the session's own lists are written meanwhile.
  store::ReadHold hold(*cx.session);
  Panel p = read_panel(cx, k);
  // Needs the code read just above. With no current contractor the lists are left as they are.
  if (lists && p.current) build_document_lists(cx, k, p.kod);
  return p;
}

}  // namespace qel::contractors

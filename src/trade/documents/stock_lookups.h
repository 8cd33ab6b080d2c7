// Stock and list lookups for grid columns and buttons: the stock text of a
// goods item, goods names by index, the order a line came from, the unpaid
// rest of a registered document and a contractor's note. They return a text,
// a placeholder when a row is missing, and report no error.
//
// Locks: none; they read shared tables only.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"
#include "platform/store/bound_fields.h"
#include "platform/store/byte_order.h"
#include "platform/store/dbf_table.h"
#include "platform/text/utf8.h"
#include "platform/vars/bound_vars.h"
#include "trade/trade_env.h"

namespace qel::trade {

namespace bytes {

// a[0..n) = b[0..n), a word at a time, as store::bytes_equal compares.
[[gnu::always_inline]] inline void copy(char* a, const char* b, size_t n) {
  if (n >= 8) {
    if (n > 16)
      for (size_t i = 8; i + 8 < n; i += 8) std::memcpy(a + i, b + i, 8);
    std::memcpy(a, b, 8);
    std::memcpy(a + n - 8, b + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(a, b, 4);
    std::memcpy(a + n - 4, b + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) a[i] = b[i];
  }
}

}  // namespace bytes

// Bound fields whose values are decoded once per content: the price and
// stock columns of one grid row read the same goods and card fields over
// and over, and many rows share a field's bytes. A field's value is kept
// with the bytes it was decoded from, compared on every read, so a record
// read again with another station's change, or changed here, is decoded
// anew. Fields held in the record itself only (not nullable, no memos);
// the rest are decoded on every read.
class RecordFields {
 public:
  RecordFields(store::Session& s, const std::string& alias,
               std::initializer_list<const char*> names);
  const Value& val(size_t k) const;
  // Inline while the bytes are those decoded last: a grid row reads some
  // twenty fields, most of them again.
  [[gnu::always_inline]] double num(size_t k) const { return num(record(), k); }
  // The loaded record's bytes, null when they are not kept (the bound
  // fields answer then): found once for the fields read one after another
  // while the alias stays on its record, then handed to num() and text().
  [[gnu::always_inline]] const char* record() const {
    const store::WorkArea* wa = f_.area();
    if (!wa || wa->eof) return nullptr;
    const store::Table* t = wa->table.get();
    std::string_view raw;
    if (t == dbf_) {  // the final class: both calls inline
      if (dbf_->recno() == 0) return nullptr;
      raw = dbf_->raw();
    } else {
      if (t->recno() == 0) return nullptr;
      raw = t->raw();
    }
    return raw.size() >= room_end_ ? raw.data() : nullptr;
  }
  [[gnu::always_inline]] double num(const char* rec, size_t k) const {
    const Slot& s = slots_[k];
    const char* p = bytes_at(rec, s);
    if (p && (s.decoded & kNumber) && store::bytes_equal(p, kept_.data() + s.kept, s.len)) return s.number;
    return num_read(k, p);
  }
  // Takes field k's number from field ok of `other` when k's bytes are
  // those `other` decoded last (equal bytes, equal number): a card's index
  // is the goods' index read a moment ago.
  // rec: record().
  [[gnu::always_inline]] void take_number(const char* rec, size_t k, const RecordFields& other,
                                          size_t ok) const {
    Slot& s = slots_[k];
    const Slot& o = other.slots_[ok];
    if (!(o.decoded & kNumber) || o.len != s.len || o.dec != s.dec || o.type != s.type ||
        (s.type != 'N' && s.type != 'F'))
      return;
    const char* p = bytes_at(rec, s);
    if (!p || !store::bytes_equal(p, other.kept_.data() + o.kept, s.len)) return;
    bytes::copy(kept_.data() + s.kept, p, s.len);
    s.have = true;
    s.decoded = kNumber;
    s.number = o.number;
  }
  // The text of a text field, else "".
  const std::string& txt(size_t k) const;
  // The same text as a view, valid until the record moves or the field is
  // read again: a field of plain ASCII is seen in the record itself, with
  // nothing copied (a text only compared, or copied once where it goes).
  [[gnu::always_inline]] std::string_view text(size_t k) const { return text(record(), k); }
  [[gnu::always_inline]] std::string_view text(const char* rec, size_t k) const {
    const Slot& s = slots_[k];
    if (s.type == 'C')
      if (const char* p = bytes_at(rec, s); p && text::utf8::ascii(p, s.len)) return {p, s.len};
    return txt(k);
  }
  bool open() const { return f_.open(); }
  store::WorkArea* area() const { return f_.area(); }
  const store::BoundFields& bound() const { return f_; }

 private:
  // What a slot has decoded from the bytes it keeps.
  enum : uint8_t { kValue = 1, kNumber = 2, kText = 4 };
  struct Slot {
    uint32_t offset = 0, len = 0;  // len 0: not kept
    uint32_t kept = 0;             // where its bytes lie in kept_
    char type = 0;                 // decoded here: N and F, C of plain ASCII; the rest by the table
    int dec = 0;
    bool have = false;
    uint8_t decoded = 0;
    double number = 0;
    std::string text;  // kept apart from value: its room serves every record
    Value value;
  };
  // The slot's bytes in the loaded record; null when it is not kept or no
  // record is loaded (the bound fields answer then).
  [[gnu::always_inline]] const char* bytes_of(const Slot& s) const {
    return s.len == 0 ? nullptr : bytes_at(record(), s);
  }
  // The same in record rec (record()).
  [[gnu::always_inline]] static const char* bytes_at(const char* rec, const Slot& s) {
    return rec && s.len != 0 ? rec + s.offset : nullptr;
  }
  // num() of bytes p (bytes_of) that are not those decoded last.
  double num_read(size_t k, const char* p) const;
  // Whether the slot holds bytes p already; else it takes them and forgets
  // what it decoded.
  bool same(Slot& s, const char* p) const;

  store::BoundFields f_;
  // The table the slots were laid out for, when it is a DBF: its record is
  // read without a virtual call (some twenty reads a grid row).
  const store::DbfTable* dbf_ = nullptr;
  mutable std::vector<Slot> slots_;
  // The bytes the slots decoded last, one field after another: one block
  // whose room serves every record.
  mutable std::string kept_;
  // Where the last kept slot ends in the record: a shorter one keeps none.
  size_t room_end_ = 0;
  mutable Value uncached_;
};

// A seek in a table most goods have no row in (currency prices, other
// branches' stock). A miss proves no key lies between the key sought and
// the next key of the tag; a later key inside that gap misses without a
// seek while the same hold of reads lasts (no other station writes then)
// and this station changed nothing in the table. A table with no records
// misses every key until the hold ends, its index neither read nor locked:
// a row another station adds meanwhile shows at the next hold, as one
// added to a table with records does. Outside a hold, with SET NEAR or a
// descending tag, every call seeks. Keys compare as the tag stores them.
class MissGap {
 public:
  // Session::seek of the text `key` on `wa` in its current order.
  bool seek(store::Session& s, store::WorkArea& wa, std::string_view key);
  // The miss of any key in a table found without records in this hold,
  // answered before the key is put together: the same on every row.
  [[gnu::always_inline]] bool misses_all(const store::Session& s, store::WorkArea& wa) {
    if (hold_ == 0 || !from_start_ || !to_end_ || wa.held_in != hold_ || !wa.eof || s.near ||
        wa.table->change_count() != changes_)
      return false;
    store::TagOrder* o = wa.tag_order();
    const store::TagBinding* b = o ? o->binding() : nullptr;
    if (!b || b->tag != tag_) return false;
    wa.found = false;
    wa.bof = false;
    return true;
  }
  void forget() { hold_ = 0; }

 private:
  bool inside(std::string_view key) const;

  uint64_t hold_ = 0;  // the hold the gap was found in (0: none)
  uint64_t changes_ = 0;
  const void* tag_ = nullptr;
  // Keys after from_ and before to_ (to_ not starting with them) miss.
  std::string from_, to_;
  bool from_start_ = false, to_end_ = false;  // no key before / after the gap
};

// What the stock and price lookups read on every row of a grid, found once
// while the open tables and the public variables stay as they are: the
// goods' and the stock card's fields by position, the variables they set.
class LookupTables {
 public:
  enum Goods { kIndeks, kKodProd, kUzup, kZestaw, kTypZest, kVat, kStatus1, kMarza2 };
  enum Card {
    kMgIndeks,
    kStan,
    kStanDp,
    kLokal,
    kTypZam,
    kStanMin,
    kStanMax,
    kCenas,
    kCenar,
    kCenaz,
    kStanWz,
    kCenad
  };
  enum Currency { kDewCenar, kDewCenah, kWaluta, kWalutaH, kWalutaR };
  enum Var {
    kGlobStan,
    kGlobStanDp,
    kGlobSmin,
    kGlobSmax,
    kGlobCenas,
    kGlobCenar,
    kGlobCenab,
    kGlobCenaz,
    kGlobCenah,
    kGlobCs,
    kGlobCen,
    kGlobOdb,
    kVars
  };

  explicit LookupTables(Context& cx);
  // The context's, bound again when a table was opened or closed since the
  // last call (the variables follow their own layout).
  static LookupTables& of(Context& cx);

  struct GoodsRecord {
    const RecordFields* fields;  // CN's or CNZ's
    bool found;
  };
  // The goods: CN's record when CN stands on them (CN never moves), else
  // sought in CNZ (at its end when missing).
  GoodsRecord goods(double ind);
  // Makes MG stand on the goods' stock card as seek_index(MG) does; when MG
  // still stands on the card the last call found, it is read again in place
  // of a seek (the price and the stock of one row), and the card after it
  // is tried first for other goods (the next row of a grid).
  bool card(double ind);
  // A caller walking MG in its order from a card of another goods stands on
  // the first card of `ind`, just moved to: the next lookup of `ind` takes
  // it there (read again unless under the same hold, nothing changed).
  void card_found(double ind);
  const RecordFields& mg() const { return *mg_; }
  const store::BoundFields& odz() const { return *odz_; }
  const store::BoundFields& dew() const { return *dew_; }
  // seek_index on DEW, and ODZ's seek by producer code in its order 1,
  // each through its MissGap.
  bool seek_dew(double ind);
  bool seek_odz(std::string_view kod_prod);

  // A public variable's value (null when missing or an array), and setting
  // one as set_var does.
  const Value* get(Var v) { return vars_.get(cx_, v); }
  void set(Var v, Value x) { vars_.set(cx_, v, std::move(x)); }
  // set() of a number (decimals as Value(double)) or a text, left alone when
  // the variable holds it already: a grid's rows set the same ones over and over.
  // The test inline: a grid row sets a dozen of them, most to what they hold.
  [[gnu::always_inline]] void set_num(Var v, double x, int decimals = -1) {
    Value* at = var_at(v);
    if (at && holds(*at, x, decimals)) return;
    put_num(at, v, x, decimals);
  }
  void set_text(Var v, std::string_view x);
  // set_num() of several variables one after another, their places checked
  // once (and again after one was missing): a grid row sets a dozen.
  class Nums {
   public:
    explicit Nums(LookupTables& t) : t_(t), at_(t.var_places()) {}
    [[gnu::always_inline]] Nums& set(Var v, double x, int decimals = -1) {
      Value* at = at_ ? at_[v] : nullptr;
      if (!at) {
        t_.set_num(v, x, decimals);  // made by name: the places may have moved
        at_ = t_.var_places();
      } else if (!holds(*at, x, decimals)) {
        at->set_number(x, decimals);
      }
      return *this;
    }

   private:
    LookupTables& t_;
    Value* const* at_;
  };

 private:
  // Equal bits: 0 and -0 are told apart.
  [[gnu::always_inline]] static bool holds(const Value& at, double x, int decimals) {
    return at.is_number() && at.decimals() == decimals &&
           std::bit_cast<uint64_t>(at.number()) == std::bit_cast<uint64_t>(x);
  }
  // Every variable's place (var_at), null without a variable store.
  [[gnu::always_inline]] Value* const* var_places() {
    const vars::VarStore* st = cx_.vars.get();
    if (!st) return nullptr;
    if (st != var_store_ || st->layout() != var_layout_) find_vars(kGlobStan);
    return var_at_;
  }
  void bind();
  // seek_dew past the gap's quick answer: apart, so that the answer needs no frame.
  [[gnu::noinline]] bool seek_dew_key(store::WorkArea& wa, double ind);
  // vars_.get() of v as a place to set, from places found once while the
  // variables' layout stays.
  Value* var_at(Var v) {
    Value* const* at = var_places();
    return at ? at[v] : nullptr;
  }
  Value* find_vars(Var v);
  // set_num's change: in place, or by name when the variable is missing.
  void put_num(Value* at, Var v, double x, int decimals);

  Context& cx_;
  store::Session* session_ = nullptr;
  uint64_t layout_ = 0;
  std::optional<RecordFields> cn_, cnz_, mg_;
  std::optional<store::BoundFields> odz_, dew_;
  vars::BoundVars vars_;
  const vars::VarStore* var_store_ = nullptr;
  uint64_t var_layout_ = 0;
  Value* var_at_[kVars] = {};
  MissGap dew_gap_, odz_gap_;
  // The card the last call found in MG (0: none) for goods card_ind_.
  uint32_t card_at_ = 0;
  double card_ind_ = 0;
  // The hold the card was found in (0: none) and the table's change count then.
  uint64_t card_hold_ = 0, card_changes_ = 0;
};

// Steps the alias of `f` (in order 1, the index, standing on record `from`
// of index `from_ind`) to the next record when that is of index `ind`: its
// first in the order, as seek_index finds it, for the key differs from the
// one before it. False, moved or not, when it is not: the caller seeks.
// Lists and grids going in the index order pay a step instead of a seek.
bool step_to_index(store::Session& s, const store::BoundFields& f, size_t k, uint32_t from,
                   double from_ind, double ind);

// seek_index on the alias of `f`, found once.
bool seek_index(store::Session& s, const store::BoundFields& f, double ind);

// TRANSFORM(v, picture) for a picture of 9s and thousands commas, a point
// and 9s ("999,999,999.99"): the grids' stock and price texts, put together
// from the rounded digits as the grid asks for them on every row.
std::string amount_picture(double v, std::string_view picture);

// tp_co "D", "S", "K" the stock text ("K" adds "*" for stock in other
// branches), "L" location, "Z" order type, "M" minimum / maximum. Sets
// glob_stan, glob_stan_dp, glob_smin, glob_smax, glob_cenas and glob_cenar.
std::string test_stan(Context& cx, double ind, std::string_view tp_co);

// nazwa ("N"), jedn_miary ("JM") or kod_prod ("KP") of the goods; CN's
// record is put back.
std::string rej_tow(Context& cx, double ind, const std::string& tp);
// nazwa ("N"), kod_prod ("O") or jedn_miary ("JM"); "???" for another code;
// CN stays on the sought record.
std::string pok_ind(Context& cx, double ind, const std::string& co);

// The order header of entry ne, date dt and time gd of warehouse mag_akt:
// kto "O" customer orders, else supplier orders; tp "N" its number text
// "   12/07/ABC", "Z" the customer's reference zam_ktr.
std::string rej_zam(Context& cx, const std::string& kto, const std::string& tp, double ne, Date dt,
                    const std::string& gd);

// The unpaid rest of the current REJ entry's sales or purchase header, two
// decimals, empty when settled. Leaves REJ current.
std::string stn_rozl(Context& cx);

// The note file of a contractor ("O" customer, "D" supplier): notes\O_0012.TXT.
std::string note_file(const std::string& tp, double kd);
// Its whole text, empty when there is none.
std::string fun_not(Context& cx, const std::string& tp, double kd);

}  // namespace qel::trade

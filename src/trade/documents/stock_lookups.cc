#include "trade/documents/stock_lookups.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

#include "data/files.h"
#include "platform/store/dbf_table.h"
#include "platform/store/field_codec.h"
#include "platform/store/index_set.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/scaled_round.h"
#include "platform/text/utf8.h"
#include "platform/vars/var_store.h"

namespace qel::trade {
namespace {

using store::load_word64;

constexpr std::string_view kStockPicture = "999,999,999.99";

std::string stock_picture(double v) {
  return amount_picture(v, kStockPicture);
}

// The picture's text of v (picture.size() bytes), kept or written into
// buf (64 bytes), and the blanks it starts with; null when the general
// TRANSFORM has to give it.
const char* amount_text(double v, std::string_view picture, char* buf, size_t& lead);

// alltrim(amount_picture(v, picture)) appended to `out`.
void trimmed_amount(double v, std::string_view picture, std::string& out) {
  char buf[64];
  size_t lead = 0;
  // The text ends with its digits: only the blanks before the figure go.
  if (const char* t = amount_text(v, picture, buf, lead)) {
    out.append(t + lead, picture.size() - lead);
    return;
  }
  const std::string p = amount_picture(v, picture);
  out += text::alltrim_view(p);
}

// How a picture of amount_picture is laid out, worked out once for the
// picture asked for last (a grid asks for one or two on every row).
struct PictureShape {
  // Pictures longer than this take the general TRANSFORM.
  static constexpr size_t kPictureRoom = 64;
  char picture[kPictureRoom]{};
  size_t size = 0;
  size_t point = std::string_view::npos;
  int slots = 0;  // 9s before the point
  size_t dec = 0;
  uint64_t scale = 1;  // 10^dec
  bool plain = true;
  // Where the whole part's digits go, lowest first, and each comma with the
  // 9s to its right: a text is laid out without walking the picture.
  uint8_t slot_at[kPictureRoom]{};
  struct Comma {
    uint8_t at, right;
  };
  Comma commas[kPictureRoom]{};
  size_t comma_count = 0;
  // Texts given lately, by the value's bits: a grid's stock and price
  // columns show the same amounts on row after row, a price list a few
  // hundred of them.
  static constexpr size_t kTexts = 256, kTextRoom = 24;  // kTexts: the hash's top 8 bits
  struct Text {
    uint64_t bits = 0;
    bool have = false, ok = false;
    uint8_t lead = 0;  // the blanks the text starts with
    char text[kTextRoom];
  };
  std::array<Text, kTexts> texts{};
};

// The price and the stock columns alternate: a few pictures are kept, in
// plain memory of the thread (nothing made or guarded on a call).
struct KeptShapes {
  static constexpr size_t kKept = 4;
  PictureShape shapes[kKept];
  size_t used = 0, next = 0;
};
thread_local KeptShapes kept_shapes;

[[gnu::noinline]] PictureShape& new_shape(std::string_view picture) {
  KeptShapes& k = kept_shapes;
  PictureShape& p = k.shapes[k.next];
  k.next = (k.next + 1) % KeptShapes::kKept;
  k.used = std::max(k.used, k.next == 0 ? KeptShapes::kKept : k.next);
  p.size = picture.size();
  std::memcpy(p.picture, picture.data(), picture.size());
  p.point = std::string_view::npos;
  p.slots = 0;
  p.plain = true;
  for (auto& t : p.texts) t.have = false;
  for (size_t i = 0; i < picture.size() && p.plain; ++i) {
    const char c = picture[i];
    if (c == '9') {
      if (p.point == std::string_view::npos) ++p.slots;
    } else if (c == '.') {
      p.plain = p.point == std::string_view::npos;  // a second point is no plain picture
      p.point = i;
    } else {
      p.plain = c == ',';
    }
  }
  p.dec = p.point == std::string_view::npos ? 0 : picture.size() - p.point - 1;
  p.scale = 1;
  for (size_t i = 0; i < p.dec && i < 19; ++i) p.scale *= 10;
  p.comma_count = 0;
  int right = 0;
  for (size_t i = std::min(p.point, picture.size()); p.plain && i-- > 0;) {
    if (picture[i] == ',')
      p.commas[p.comma_count++] = {static_cast<uint8_t>(i), static_cast<uint8_t>(right)};
    else
      p.slot_at[right++] = static_cast<uint8_t>(i);
  }
  return p;
}

// At most kPictureRoom bytes.
PictureShape& shape_of(std::string_view picture) {
  // Compared inline: a grid row asks two or three times.
  KeptShapes& k = kept_shapes;
  for (size_t i = 0; i < k.used; ++i)
    if (k.shapes[i].size == picture.size() &&
        store::bytes_equal(k.shapes[i].picture, picture.data(), picture.size()))
      return k.shapes[i];
  return new_shape(picture);
}

std::string whole(double v) {
  return int_text(std::round(v));
}

constexpr const char* kVarNames[LookupTables::kVars] = {
    "glob_stan",  "glob_stan_dp", "glob_smin",  "glob_smax", "glob_cenas", "glob_cenar",
    "glob_cenab", "glob_cenaz",   "glob_cenah", "glob_cs",   "glob_cen",   "glob_odb"};

using T = LookupTables;

// An index whose key (STR(indeks, 8)) is its own: no other index has it.
bool whole_key(double ind) {
  // Through int32_t once in range: trunc() takes a longer way without SSE4.1.
  return std::fabs(ind) < 1e7 && static_cast<double>(static_cast<int32_t>(ind)) == ind;
}

// STR(ind, 8) of a whole index of no sign (whole_key, not negative): its
// digits right-aligned.
void index_key(double ind, char* out) {
  auto n = static_cast<uint32_t>(ind);
  int i = 8;
  do {
    out[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (i > 0) out[--i] = ' ';
}

// Book stock of the goods in the branches other than our own (std_param 26-27).
double other_branches(Context& cx, T& t, std::string_view kod_prod) {
  if (!t.seek_odz(kod_prod)) return 0;
  const std::string param = var_text(cx, "std_param");
  const int own = param.size() >= 27 ? static_cast<int>(text::val(param.substr(25, 2))) : 0;
  double sum = 0;
  for (int b = 0; b <= 4; ++b)
    if (b != own) sum += t.odz().num(b);
  return sum;
}

// The figures it shows go to stan_out and dp_out (given set), as
// glob_stan and glob_stan_dp.
std::string stock_text(Context& cx, T& t, const RecordFields& g, double& stan_out, double& dp_out,
                       bool& given) {
  if (g.text(T::kZestaw).starts_with("Z")) {
    const std::string typ(g.text(T::kTypZest));
    if (!(typ.starts_with("P") && var_flag(cx, "test_prd_stan"))) return " zestaw (" + typ + ")";
  }
  const char* card = t.mg().record();
  const double stan = t.mg().num(card, T::kStan), dp = t.mg().num(card, T::kStanDp);
  stan_out = stan;
  dp_out = dp;
  given = true;
  if (stan == dp) return stock_picture(stan);
  // Put together in place, each figure copied before the next is asked
  // for (both may be kept in one place).
  constexpr size_t n = kStockPicture.size();
  char out[2 * n + 3], buf[64];
  size_t len = 1, lead = 0;
  out[0] = '(';
  if (const char* a = amount_text(dp, kStockPicture, buf, lead); a && lead < n) {
    bytes::copy(out + len, a + lead, n - lead);
    len += n - lead;
    out[len++] = ')';
    out[len++] = '/';
    if (const char* b = amount_text(stan, kStockPicture, buf, lead); b && lead < n) {
      bytes::copy(out + len, b + lead, n - lead);
      return std::string(out, len + n - lead);
    }
  }
  std::string text = "(";
  trimmed_amount(dp, kStockPicture, text);
  text += ")/";
  trimmed_amount(stan, kStockPicture, text);
  return text;
}

// `kind`: tp_co's one letter, 0 for any other text.
std::string card_text(Context& cx, T& t, const RecordFields& g, char kind, double& stan, double& dp,
                      bool& given) {
  const RecordFields& mg = t.mg();
  if (kind == 'L') return text::alltrim(mg.txt(T::kLokal));
  if (kind == 'Z') return mg.txt(T::kTypZam);
  if (kind == 'M') {
    const double lo = mg.num(T::kStanMin), hi = mg.num(T::kStanMax);
    if (lo == 0) return "";
    return hi != 0 ? whole(lo) + " / " + whole(hi) : whole(lo);
  }
  return stock_text(cx, t, g, stan, dp, given);
}

}  // namespace

namespace {

// The picture's text of v written into out (picture.size() bytes); false
// when the general TRANSFORM has to give it (no plain picture, asterisks).
bool amount_digits(double v, std::string_view picture, const PictureShape& shape, char* out);

size_t blanks(const char* p, size_t n) {
  size_t a = 0;
  while (a < n && p[a] == ' ') ++a;
  return a;
}

const char* amount_text(double v, std::string_view picture, char* buf, size_t& lead) {
  if (picture.size() > PictureShape::kPictureRoom) return nullptr;
  PictureShape& shape = shape_of(picture);
  if (picture.size() > PictureShape::kTextRoom) {
    if (!amount_digits(v, picture, shape, buf)) return nullptr;
    lead = blanks(buf, picture.size());
    return buf;
  }
  const auto bits = std::bit_cast<uint64_t>(v);
  PictureShape::Text& t = shape.texts[(bits * 0x9E3779B97F4A7C15ULL) >> 56];
  if (!t.have || t.bits != bits) {
    t.ok = amount_digits(v, picture, shape, t.text);
    t.lead = t.ok ? static_cast<uint8_t>(blanks(t.text, picture.size())) : 0;
    t.bits = bits;
    t.have = true;
  }
  if (!t.ok) return nullptr;
  lead = t.lead;
  return t.text;
}

bool amount_digits(double v, std::string_view picture, const PictureShape& shape, char* out) {
  const size_t point = shape.point, dec = shape.dec;
  const int slots = shape.slots;
  uint64_t n = 0;
  if (!shape.plain || slots == 0 || dec > 9 || !text::scaled_round(v, static_cast<int>(dec), n))
    return false;
  uint64_t whole = n / shape.scale, frac = n % shape.scale;
  const bool sign = v < 0 && n != 0;
  // Blanks where no digit, sign or shown comma goes; the point as it stands.
  const size_t head = std::min(point, picture.size());
  // Word by word: a call of memset costs more than the few blanks.
  size_t b = 0;
  for (; b + 8 <= head; b += 8) std::memcpy(out + b, "        ", 8);
  for (; b < head; ++b) out[b] = ' ';
  int len = 0;
  do {
    if (len == slots) return false;  // asterisks
    out[shape.slot_at[len++]] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (sign) {
    if (len == slots) return false;
    out[shape.slot_at[len]] = '-';
  }
  // A comma shows when digits lie on both sides of it.
  for (size_t c = 0; c < shape.comma_count; ++c)
    if (len > shape.commas[c].right) out[shape.commas[c].at] = ',';
  if (head < picture.size()) out[head] = picture[head];
  for (size_t i = picture.size(); dec > 0 && i-- > point + 1;) {
    out[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  return true;
}

}  // namespace

std::string amount_picture(double v, std::string_view picture) {
  char buf[64];
  size_t lead = 0;
  if (const char* t = amount_text(v, picture, buf, lead)) return std::string(t, picture.size());
  return text::transform(Value(v), picture);
}

RecordFields::RecordFields(store::Session& s, const std::string& alias,
                           std::initializer_list<const char*> names)
    : f_(s, alias, names), slots_(names.size()) {
  const store::WorkArea* wa = f_.area();
  if (!wa) return;
  // The fields lie in the record one after another, past the delete flag;
  // a table with null flags (a hidden field among them) is not kept, and a
  // text field lying elsewhere than counted keeps none.
  const store::Structure& fields = wa->table->fields();
  std::vector<size_t> offsets(fields.size());
  size_t at = 1;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].nullable() ||
        std::string_view("VQW").find(fields[i].type) != std::string_view::npos)
      return;
    size_t off = 0, len = 0;
    if (wa->table->text_slot(static_cast<int>(i), off, len) && off != at) return;
    offsets[i] = at;
    at += fields[i].len;
  }
  if (at != wa->table->record_length()) return;
  dbf_ = dynamic_cast<const store::DbfTable*>(wa->table.get());
  size_t room = 0;
  for (size_t k = 0; k < slots_.size(); ++k) {
    const int i = f_.at(k);
    if (i < 0 || static_cast<size_t>(i) >= fields.size()) continue;
    const store::FieldDef& d = fields[i];
    if (d.nullable() || std::string_view("CNFDLIYBT").find(d.type) == std::string_view::npos)
      continue;
    Slot& s = slots_[k];
    s.offset = static_cast<uint32_t>(offsets[i]);
    s.len = static_cast<uint32_t>(d.len);
    s.type = (d.type == 'N' || d.type == 'F' || (d.type == 'C' && !d.binary())) ? d.type : 0;
    s.dec = d.dec;
    s.kept = static_cast<uint32_t>(room);
    room += d.len;
    room_end_ = std::max(room_end_, size_t{s.offset} + s.len);
  }
  kept_.resize(room);
}

[[gnu::always_inline]] inline bool RecordFields::same(Slot& s, const char* p) const {
  char* kept = kept_.data() + s.kept;
  if (s.have && store::bytes_equal(p, kept, s.len)) return true;
  bytes::copy(kept, p, s.len);
  s.have = true;
  s.decoded = 0;
  return false;
}

// Decoded from the bytes as the table decodes them: numbers and plain
// ASCII text (the same in every code page) here, the rest by the table.
const Value& RecordFields::val(size_t k) const {
  Slot& s = slots_[k];
  const char* p = bytes_of(s);
  if (!p) return uncached_ = f_.val(k);
  if (same(s, p) && (s.decoded & kValue)) return s.value;
  if (s.type == 'N' || s.type == 'F')
    s.value = Value(store::number_of_field(std::string_view(p, s.len), s.dec), s.dec);
  else if (s.type == 'C' && text::utf8::ascii(p, s.len))
    s.value = Value(std::string(p, s.len));
  else
    s.value = f_.val(k);
  s.decoded |= kValue;
  return s.value;
}

// num() found the bytes or the number not kept: the bytes are taken as
// they are, what was decoded of the same bytes in another form is decoded
// again when asked for.
double RecordFields::num_read(size_t k, const char* p) const {
  Slot& s = slots_[k];
  if ((s.type != 'N' && s.type != 'F') || !p) return val(k).number();
  bytes::copy(kept_.data() + s.kept, p, s.len);
  s.have = true;
  s.decoded = kNumber;
  s.number = store::number_of_field(std::string_view(p, s.len), s.dec);
  return s.number;
}

const std::string& RecordFields::txt(size_t k) const {
  static const std::string none;
  Slot& s = slots_[k];
  const char* p = s.type == 'C' ? bytes_of(s) : nullptr;
  if (!p) {
    const Value& v = val(k);
    return v.is_text() ? v.text() : none;
  }
  if (!same(s, p) || !(s.decoded & kText)) {
    if (text::utf8::ascii(p, s.len))
      s.text.assign(p, s.len);
    else
      s.text = f_.val(k).text();
    s.decoded |= kText;
  }
  return s.text;
}

namespace {

// step_to_index over either kind of bound fields.
// `like` (field like_k) the fields whose number the one stepped to may
// take instead of decoding its own (RecordFields::take_number).
template <typename Fields>
bool step_to(store::Session& s, const Fields& f, size_t k, uint32_t from, double from_ind,
             double ind, const RecordFields* like = nullptr, size_t like_k = 0) {
  store::WorkArea* wa = f.area();
  if (!wa || from == 0 || ind == from_ind || !whole_key(ind) || !whole_key(from_ind) || wa->eof ||
      wa->table->recno() != from || s.order_number(*wa) != 1 || f.num(k) != from_ind)
    return false;
  if (!s.skip(*wa, 1) || wa->eof) return false;
  if constexpr (std::is_same_v<Fields, RecordFields>) {
    const char* rec = f.record();
    if (like) f.take_number(rec, k, *like, like_k);
    if (f.num(rec, k) != ind) return false;
  } else if (f.num(k) != ind) {
    return false;
  }
  wa->found = true;
  return true;
}

}  // namespace

bool seek_index(store::Session& s, const store::BoundFields& f, double ind) {
  store::WorkArea* wa = f.area();
  if (!wa || (s.order_number(*wa) != 1 && !s.set_order(*wa, 1))) return false;
  return s.seek(*wa, Value(text::str(ind, 8)));
}

bool step_to_index(store::Session& s, const store::BoundFields& f, size_t k, uint32_t from,
                   double from_ind, double ind) {
  return step_to(s, f, k, from, from_ind, ind);
}

LookupTables::LookupTables(Context& cx)
    : cx_(cx), vars_(std::vector<std::string>(std::begin(kVarNames), std::end(kVarNames))) {}

LookupTables& LookupTables::of(Context& cx) {
  LookupTables& t = cx.slot<LookupTables>();
  if (t.session_ != cx.session.get() || t.layout_ != cx.session->layout()) t.bind();
  return t;
}

void LookupTables::bind() {
  store::Session& s = *cx_.session;
  session_ = &s;
  layout_ = s.layout();
  const std::initializer_list<const char*> goods = {"indeks",   "kod_prod", "uzup",     "zestaw",
                                                    "typ_zest", "vat",      "status_1", "marza_2"};
  cn_.emplace(s, "CN", goods);
  cnz_.emplace(s, "CNZ", goods);
  mg_.emplace(s, "MG",
              std::initializer_list<const char*>{"indeks", "stan", "stan_dp", "lokal", "typ_zam",
                                                 "stan_min", "stan_max", "cenas", "cenar", "cenaz",
                                                 "stan_wz", "cenad"});
  odz_.emplace(s, "ODZ",
               std::initializer_list<const char*>{"odz_0_ks", "odz_1_ks", "odz_2_ks", "odz_3_ks",
                                                  "odz_4_ks"});
  dew_.emplace(
      s, "DEW",
      std::initializer_list<const char*>{"cenar", "cenah", "waluta", "waluta_h", "waluta_r"});
  card_at_ = 0;
  card_hold_ = 0;
  dew_gap_.forget();
  odz_gap_.forget();
}

LookupTables::GoodsRecord LookupTables::goods(double ind) {
  store::WorkArea* cn = cn_->area();
  if (cn && !cn->eof && cn_->num(kIndeks) == ind) return {&*cn_, true};
  const bool found = cnz_->open() && seek_index(*session_, "CNZ", ind);
  return {&*cnz_, found};
}

bool LookupTables::card(double ind) {
  store::Session& s = *session_;
  store::WorkArea* wa = mg_->area();
  if (!wa) return false;
  // The card read again (another station's change) is what a seek would find;
  // within the hold it was found in, with nothing changed here, no station
  // wrote it and the buffer holds what a read would give.
  if (card_at_ != 0 && ind == card_ind_ && !wa->eof && wa->table->recno() == card_at_ &&
      s.order_number(*wa) == 1 &&
      ((card_hold_ != 0 && wa->held_in == card_hold_ &&
        wa->table->change_count() == card_changes_) ||
       wa->table->read(card_at_)) &&
      s.visible(*wa) && mg_->num(kMgIndeks) == ind) {
    wa->found = true;
    return true;
  }
  // The grid asks for its rows in the index order. A hold begun since the
  // card was found is a new screenful (MG not joined to it yet): its first
  // row lies elsewhere, and the card after the last one would be read for
  // nothing.
  const bool stepping = wa->held_in == card_hold_;
  // The card's index is most likely the bytes of CN's just read.
  const bool found =
      (stepping && step_to(s, *mg_, kMgIndeks, card_at_, card_ind_, ind, &*cn_, kIndeks)) ||
      seek_index(s, mg_->bound(), ind);
  card_at_ = found ? wa->table->recno() : 0;
  card_ind_ = ind;
  card_hold_ = found ? wa->held_in : 0;
  card_changes_ = card_hold_ != 0 ? wa->table->change_count() : 0;
  return found;
}

void LookupTables::card_found(double ind) {
  store::WorkArea* wa = mg_->area();
  const bool on = wa && !wa->eof && session_->order_number(*wa) == 1;
  card_at_ = on ? wa->table->recno() : 0;
  card_ind_ = ind;
  // Just moved to under a hold: what the buffer holds is what a read gives.
  card_hold_ = on ? wa->held_in : 0;
  card_changes_ = card_hold_ != 0 ? wa->table->change_count() : 0;
}

namespace {

// The order of keys a and b as the tag orders them (unsigned bytes), eight
// at a time: -2 when a is a proper prefix of b, -1 when a byte puts a before
// b, 0 when equal, 1 after. A grid row compares a key with each gap's ends.
int key_order(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const uint64_t x = __builtin_bswap64(load_word64(a.data() + i)),
                   y = __builtin_bswap64(load_word64(b.data() + i));
    if (x != y) return x < y ? -1 : 1;
  }
  for (; i < n; ++i)
    if (a[i] != b[i])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
  return a.size() < b.size() ? -2 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

bool MissGap::inside(std::string_view key) const {
  // A key before the gap's start could be a prefix of it; one at or past it cannot.
  if (!from_start_ && key_order(key, from_) <= 0) return false;
  // Before to_ and no prefix of it.
  return to_end_ || key_order(key, to_) == -1;
}

bool MissGap::seek(store::Session& s, store::WorkArea& wa, std::string_view key) {
  store::TagOrder* o = wa.tag_order();
  store::TagBinding* b = o ? o->binding() : nullptr;
  // The tag's key bytes of a text in ASCII are the text cut to the key's
  // length in every code page; another is converted by the store.
  const bool ascii = text::utf8::ascii(key.data(), key.size());
  if (!b || !b->tag || b->descending || b->kind != cdx::KeyKind::Character || !ascii || s.near) {
    hold_ = 0;
    return s.seek(wa, Value(std::string(key)));
  }
  const std::string_view k = key.substr(0, static_cast<size_t>(b->key_len));
  // At the end of file, as the seek that found the gap left it.
  if (hold_ != 0 && wa.held_in == hold_ && tag_ == b->tag && wa.eof &&
      wa.table->change_count() == changes_ && inside(k)) {
    wa.found = false;
    wa.bof = false;
    return false;
  }
  hold_ = 0;
  const bool hit = s.seek(wa, Value(std::string(key)));
  if (hit || wa.held_in == 0 || !wa.eof) return hit;
  tag_ = b->tag;
  changes_ = wa.table->change_count();
  // A table without records, as the seek found it without reading the
  // index: every key misses, and the index is spared its lock.
  if (wa.table->record_count() == 0) {
    from_start_ = to_end_ = true;
    hold_ = wa.held_in;
    return false;
  }
  // The next key of the tag; one with the key sought (a hidden record) leaves no gap.
  cdx::Cursor c = b->tag->cursor();
  const bool on = c.seek(k);
  if (c.error() || (on && c.key().starts_with(k))) return false;
  to_end_ = !on;
  to_ = on ? std::string(c.key()) : std::string();
  // The key before it starts the gap.
  const bool before = c.prev();
  if (c.error()) return false;
  from_start_ = !before;
  from_ = before ? std::string(c.key()) : std::string();
  hold_ = wa.held_in;
  return false;
}

bool LookupTables::seek_dew(double ind) {
  store::WorkArea* wa = dew_->area();
  if (!wa || (session_->order_number(*wa) != 1 && !session_->set_order(*wa, 1))) return false;
  if (dew_gap_.misses_all(*session_, *wa)) return false;
  return seek_dew_key(*wa, ind);
}

bool LookupTables::seek_dew_key(store::WorkArea& wa, double ind) {
  // STR(ind, 8) written into a buffer: it is asked for on every row.
  char buf[8];
  if (!whole_key(ind) || std::signbit(ind)) return dew_gap_.seek(*session_, wa, text::str(ind, 8));
  index_key(ind, buf);
  return dew_gap_.seek(*session_, wa, std::string_view(buf, sizeof buf));
}

bool LookupTables::seek_odz(std::string_view kod_prod) {
  store::WorkArea* wa = odz_->area();
  if (!wa || (session_->order_number(*wa) != 1 && !session_->set_order(*wa, 1))) return false;
  if (odz_gap_.misses_all(*session_, *wa)) return false;
  return odz_gap_.seek(*session_, *wa, kod_prod);
}

Value* LookupTables::find_vars(Var v) {
  for (size_t k = 0; k < kVars; ++k) var_at_[k] = const_cast<Value*>(vars_.get(cx_, k));
  var_store_ = cx_.vars.get();
  var_layout_ = var_store_ ? var_store_->layout() : 0;
  return var_at_[v];
}

void LookupTables::put_num(Value* at, Var v, double x, int decimals) {
  if (!at) return vars_.set(cx_, v, Value(x, decimals));
  at->set_number(x, decimals);
}

void LookupTables::set_text(Var v, std::string_view x) {
  Value* at = var_at(v);
  if (!at) return vars_.set(cx_, v, Value(std::string(x)));
  if (at->is_text() && at->text() == x) return;
  at->set_text(x);
}

namespace {

// test_stan's text before the mark of other branches, the variables set.
std::string card_or_none(Context& cx, T& t, const RecordFields& g, double ind, char kind) {
  if (!t.card(ind)) {
    T::Nums(t)
        .set(T::kGlobStan, 0, 0)
        .set(T::kGlobStanDp, 0, 0)
        .set(T::kGlobSmin, 0, 0)
        .set(T::kGlobSmax, 0, 0);
    return kind != 'L' && kind != 'M' && kind != 'Z' ? "---.--" : "";
  }
  // glob_stan and glob_stan_dp: the card's when its stock text was given, else 0.
  double stan = 0, dp = 0;
  bool given = false;
  std::string out = card_text(cx, t, g, kind, stan, dp, given);
  const RecordFields& mg = t.mg();
  const char* card = mg.record();  // setting variables moves no table
  const double cenas = mg.num(card, T::kCenas);
  T::Nums(t)
      .set(T::kGlobStan, stan, given ? -1 : 0)
      .set(T::kGlobStanDp, dp, given ? -1 : 0)
      .set(T::kGlobCenas, cenas)
      .set(T::kGlobCenar, cenas)
      .set(T::kGlobSmin, mg.num(card, T::kStanMin))
      .set(T::kGlobSmax, mg.num(card, T::kStanMax));
  return out;
}

}  // namespace

std::string test_stan(Context& cx, double ind, std::string_view tp_co) {
  AreaGuard guard(cx);
  LookupTables& t = LookupTables::of(cx);
  const RecordFields& g = *t.goods(ind).fields;
  // The code as one letter: compared on every row of a grid.
  const char kind = tp_co.size() == 1 ? tp_co[0] : 0;
  if (g.text(T::kUzup).starts_with("U")) return kind == 'K' ? "usługa" : "";
  std::string out = card_or_none(cx, t, g, ind, kind);
  if (kind == 'K' && other_branches(cx, t, g.text(T::kKodProd)) > 0) out += "*";
  return out;
}

std::string rej_tow(Context& cx, double ind, const std::string& tp) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, "CN")) return "";
  const bool on_record = !s.eof("CN");
  const uint32_t back = s.recno("CN");
  std::string out;
  if (seek_index(s, "CN", ind)) {
    if (tp == "N") out = txt(s, "CN", "nazwa");
    if (tp == "JM") out = txt(s, "CN", "jedn_miary");
    if (tp == "KP") out = txt(s, "CN", "kod_prod");
  }
  if (on_record) s.go(back, "CN");
  return out;
}

std::string pok_ind(Context& cx, double ind, const std::string& co) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  seek_index(s, "CN", ind);
  if (co == "N") return txt(s, "CN", "nazwa");
  if (co == "O") return txt(s, "CN", "kod_prod");
  if (co == "JM") return txt(s, "CN", "jedn_miary");
  return "???";
}

std::string rej_zam(Context& cx, const std::string& kto, const std::string& tp, double ne, Date dt,
                    const std::string& gd) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  const char* alias = kto == "O" ? "ZMA_O" : "ZMA_D";
  const std::string key =
      text::str(var_num(cx, "mag_akt", 1), 2) + text::str(ne, 6) + text::dtoc(dt) + gd;
  if (!seek_in(s, alias, 4, Value(key))) return "";
  if (tp == "Z") return txt(s, alias, "zam_ktr");
  if (tp != "N") return "";
  char rok[8];
  std::snprintf(rok, sizeof rok, "%02d", static_cast<int>(num(s, alias, "rok")) % 100);
  return text::str(num(s, alias, "zamowienie"), 5) + "/" + rok + "/" + txt(s, alias, "opis");
}

std::string stn_rozl(Context& cx) {
  store::Session& s = *cx.session;
  const std::string kind = txt(s, "REJ", "rodzaj");
  const std::string key = text::str(var_num(cx, "mag_akt", 1), 2) +
                          text::str(num(s, "REJ", "num_ewid"), 6) +
                          text::dtoc(val(s, "REJ", "data").date());
  double rest = 0;
  if (kind == "FV" || kind == "FR" || kind == "NV" || kind == "NR") {
    if (seek_in(s, "FAKT", 4, Value(key)))
      rest = num(s, "FAKT", "wartosc") -
             (num(s, "FAKT", "zaplacono") + num(s, "FAKT", "doplata") + num(s, "FAKT", "zal_kwt"));
  } else if (kind == "PZ") {
    if (seek_in(s, "DOST", 4, Value(key)))
      rest =
          num(s, "DOST", "wartosc_z") - (num(s, "DOST", "zaplacono") + num(s, "DOST", "doplata"));
  }
  s.select("REJ");
  rest = r2(rest);
  return rest != 0 ? text::number_text(rest, 2) : "";
}

std::string note_file(const std::string& tp, double kd) {
  char code[32] = "0";
  const long long k = static_cast<long long>(kd);
  if (k < 10000)
    std::snprintf(code, sizeof code, "%04lld", k);
  else if (k < 100000)
    std::snprintf(code, sizeof code, "%05lld", k);
  else if (k < 1000000)
    std::snprintf(code, sizeof code, "%06lld", k);
  return "notes\\" + tp + "_" + code + ".TXT";
}

std::string fun_not(Context& cx, const std::string& tp, double kd) {
  std::ifstream in(data::data_file(cx, note_file(tp, kd)), std::ios::binary);
  if (!in) return "";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return text::to_utf8(bytes.str(), text::CodePage::Win1250);
}

}  // namespace qel::trade

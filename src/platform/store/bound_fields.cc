#include "platform/store/bound_fields.h"

#include <algorithm>
#include <cstring>

#include "platform/store/dbf_table.h"
#include "platform/store/field_codec.h"
#include "platform/text/utf8.h"

namespace qel::store {

namespace {

// The record an append is made in, kept from call to call.
thread_local std::string made;

// The record made whole goes out, as append_with would leave the area.
bool append_made(Session& s, WorkArea& wa, DbfTable& t, const char* rec) {
  ErrorSink::Hold hold(s.errors());  // the handler acts once the record is in
  const bool ok = t.append_whole(rec);
  if (ok || t.recno() != 0) wa.eof = wa.bof = false;
  s.join(wa);
  return ok;
}

// The table of `wa`, when its next append may be handed the record whole.
DbfTable* whole_records(Session& s, WorkArea& wa) {
  DbfTable* t = s.on_append ? nullptr : wa.table->as_dbf();
  return t && t->takes_whole_records() ? t : nullptr;
}

// The values by field number, in the list kept from call to call. It is
// taken out while in use, so a change that comes back here gets its own.
template <typename Apply>
bool by_number(std::vector<std::pair<int, Value>>& kept, const std::vector<int>& at,
               std::vector<std::pair<size_t, Value>>& values, Apply apply) {
  std::vector<std::pair<int, Value>> assign;
  assign.swap(kept);
  assign.clear();
  for (auto& [k, v] : values) assign.emplace_back(at[k], std::move(v));
  const bool ok = apply(assign);
  assign.clear();
  assign.swap(kept);
  return ok;
}

}  // namespace

bool append_values(Session& s, WorkArea& wa, const std::vector<std::pair<int, Value>>& assign) {
  DbfTable* t = whole_records(s, wa);
  if (!t) return s.append_with(wa, assign);
  made.assign(t->blank_image(), 0, t->record_length());
  if (!t->encode_into(assign, made.data())) return s.append_with(wa, assign);
  return append_made(s, wa, *t, made.data());
}

RecordCopy::RecordCopy(const Table& from, WorkArea& to) : from_(from), wa_(to) {
  const Structure& fields = from.fields();
  const auto* src = dynamic_cast<const DbfTable*>(&from);
  const auto* dst = dynamic_cast<const DbfTable*>(to.table.get());
  for (size_t i = 0; i < fields.size(); ++i) {
    const int j = to.table->field_index(fields[i].name);
    to_.push_back(j);
    if (j < 0) {
      complete_ = false;
      continue;
    }
    // The same text field on both sides, no null or length bit: its bytes
    // read as its value and are written back as they were (ASCII is the
    // same in every code page).
    const FieldSlot* a = src && dst ? &src->slot(static_cast<int>(i)) : nullptr;
    const FieldSlot* b = a ? &dst->slot(j) : nullptr;
    const bool bytes = a && a->def.type == 'C' && b->def.type == 'C' && !a->memo && !b->memo &&
                       a->def.len == b->def.len && a->def.binary() == b->def.binary() &&
                       a->null_bit < 0 && b->null_bit < 0 && a->length_bit < 0 && b->length_bit < 0;
    if (!bytes) {
      by_value_.push_back(i);
      continue;
    }
    const size_t len = static_cast<size_t>(a->def.len);
    const bool ascii = !a->def.binary();
    Run* last = runs_.empty() ? nullptr : &runs_.back();
    if (last && last->last + 1 == i && last->ascii == ascii &&
        last->from_off + last->len == a->offset && last->to_off + last->len == b->offset) {
      last->len += len;
      last->last = i;
    } else {
      runs_.push_back({a->offset, b->offset, len, i, i, ascii});
    }
  }
}

bool RecordCopy::append(Session& s, std::string_view rec,
                        const std::vector<std::pair<int, Value>>& extra) {
  DbfTable* t = whole_records(s, wa_);
  if (!t || rec.size() != from_.record_length()) return fallback(s, rec, extra);
  image_.assign(t->blank_image(), 0, t->record_length());
  const auto replaced = [&](int j) {
    return std::any_of(extra.begin(), extra.end(), [&](const auto& e) { return e.first == j; });
  };
  const auto by_value = [&](size_t i) {
    const int j = to_[i];
    if (j < 0 || replaced(j)) return true;
    assign_.clear();
    assign_.emplace_back(j, from_.decode(rec, static_cast<int>(i)));
    return t->encode_into(assign_, image_.data());
  };
  for (const Run& r : runs_) {
    if (!r.ascii || text::utf8::ascii(rec.data() + r.from_off, r.len)) {
      std::memcpy(image_.data() + r.to_off, rec.data() + r.from_off, r.len);
      continue;
    }
    for (size_t i = r.first; i <= r.last; ++i)
      if (!by_value(i)) return fallback(s, rec, extra);
  }
  for (size_t i : by_value_)
    if (!by_value(i)) return fallback(s, rec, extra);
  // Written over the copy: a field of `extra` is wholly its own.
  if (!t->encode_into(extra, image_.data())) return fallback(s, rec, extra);
  return append_made(s, wa_, *t, image_.data());
}

// Every field by its value, `extra` in the list as REPLACE takes it.
bool RecordCopy::fallback(Session& s, std::string_view rec,
                          const std::vector<std::pair<int, Value>>& extra) {
  std::vector<std::pair<int, Value>> assign;
  for (size_t i = 0; i < to_.size(); ++i)
    if (to_[i] >= 0) assign.emplace_back(to_[i], from_.decode(rec, static_cast<int>(i)));
  for (const auto& e : extra) {
    auto same = std::find_if(assign.begin(), assign.end(),
                             [&](const auto& a) { return a.first == e.first; });
    if (same != assign.end())
      same->second = e.second;
    else
      assign.push_back(e);
  }
  return s.append_with(wa_, assign);
}

BoundFields::BoundFields(Session& s, const std::string& alias,
                         std::initializer_list<const char*> names)
    : BoundFields(s, alias, std::vector<std::string>(names.begin(), names.end())) {}

BoundFields::BoundFields(Session& s, const std::string& alias, std::vector<std::string> names)
    : s_(s), alias_(alias), wa_(s.area(s.area_of(alias))), names_(std::move(names)) {
  table_ = wa_ ? wa_->table.get() : nullptr;
  dbf_ = dynamic_cast<const DbfTable*>(table_);
  rec_len_ = dbf_ ? dbf_->record_length() : 0;
  for (const std::string& n : names_) {
    const int i = table_ ? table_->field_index(n) : -1;
    at_.push_back(i);
    const FieldSlot* f = dbf_ && i >= 0 ? &dbf_->slot(i) : nullptr;
    numbers_.push_back(f && reads_as_number(*f) ? f : nullptr);
    texts_.push_back(f && f->def.type == 'C' && !f->memo && f->null_bit < 0 ? f : nullptr);
  }
}

Value BoundFields::val(size_t k) const {
  const int i = at_[k];
  if (i < 0) return Value();
  if (wa_->eof || wa_->table->recno() == 0) return s_.field(alias_, names_[k]).value_or(Value());
  return wa_->table->get(i);
}

double BoundFields::num(size_t k) const {
  // A number field of the table bound: read from the record's bytes.
  if (const FieldSlot* f = numbers_[k];
      f && wa_->table.get() == table_ && !wa_->eof && dbf_->recno() != 0) {
    const std::string_view rec = dbf_->raw();
    if (rec.size() >= rec_len_) return record_number(*f, rec.data());
  }
  return num_by_value(k);
}

// Kept out of num(): the read from the bytes, most reads, goes without the
// frame this needs.
double BoundFields::num_by_value(size_t k) const {
  const int i = at_[k];
  if (i < 0 || wa_->eof || wa_->table->recno() == 0) return val(k).number();
  wa_->table->get_into(i, got_);
  return got_.number();
}

// A plain text field of ASCII bytes is its bytes in every code page: taken
// from the record, no value made for it.
bool BoundFields::ascii_bytes(size_t k, std::string_view& out) const {
  const FieldSlot* f = texts_[k];
  if (!f || wa_->table.get() != table_ || wa_->eof || dbf_->recno() == 0) return false;
  const std::string_view rec = dbf_->raw();
  const size_t off = f->offset, len = static_cast<size_t>(f->def.len);
  if (off + len > rec.size() || !text::utf8::ascii(rec.data() + off, len)) return false;
  out = rec.substr(off, len);
  return true;
}

std::string_view BoundFields::text_view(size_t k, std::string& room) const {
  std::string_view bytes;
  if (ascii_bytes(k, bytes)) return bytes;
  room = txt(k);
  return room;
}

std::string BoundFields::txt(size_t k) const {
  if (std::string_view bytes; ascii_bytes(k, bytes)) return std::string(bytes);
  Value v = val(k);
  if (!v.is_text()) return {};
  // The text of a value of our own, taken rather than copied.
  return std::move(const_cast<std::string&>(v.text()));
}

bool BoundFields::replace(std::vector<std::pair<size_t, Value>> values) const {
  for (const auto& kv : values)
    if (at_[kv.first] < 0) {  // told as the store tells it
      std::vector<std::pair<std::string, Value>> named;
      for (const auto& [j, w] : values) named.emplace_back(names_[j], w);
      return s_.replace(alias_, named);
    }
  return by_number(assign_, at_, values, [&](const auto& a) { return s_.replace_at(*wa_, a); });
}

bool BoundFields::append(std::vector<std::pair<size_t, Value>> values) const {
  const bool known = wa_ && std::all_of(values.begin(), values.end(),
                                        [&](const auto& kv) { return at_[kv.first] >= 0; });
  if (!known) return s_.append_blank(alias_) && replace(std::move(values));
  // Encoded straight from the values where the table takes the record whole.
  if (DbfTable* t = whole_records(s_, *wa_)) {
    made.assign(t->blank_image(), 0, t->record_length());
    if (std::all_of(values.begin(), values.end(), [&](const auto& kv) {
          return t->encode_one(at_[kv.first], kv.second, made.data());
        }))
      return append_made(s_, *wa_, *t, made.data());
  }
  return by_number(assign_, at_, values, [&](const auto& a) { return append_values(s_, *wa_, a); });
}

}  // namespace qel::store

// A field of an open table looked up by name once for a loop over many of
// its records: read off the loaded record, as store::val reads it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/store/field_access.h"
#include "platform/store/field_codec.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::stock {

class BoundField {
 public:
  BoundField(store::Session& s, const char* alias, const char* name)
      : s_(s),
        alias_(alias),
        name_(name),
        wa_(s.area(s.area_of(alias))),
        at_(wa_ ? wa_->table->field_index(name) : -1) {
    find_number_slot();
  }

  Value value() const {
    if (at_ < 0 || wa_->eof || wa_->table->recno() == 0) return store::val(s_, alias_, name_);
    return wa_->table->get(at_);
  }
  // A number field (not nullable) is read off the record's bytes as the
  // store decodes it, with no value made for it.
  double num() const {
    if (num_len_ == 0 || wa_->eof || wa_->table->recno() == 0) return value().number();
    const std::string_view raw = wa_->table->raw();
    if (num_at_ + num_len_ > raw.size()) return value().number();
    return store::number_of_field(raw.substr(num_at_, num_len_), num_dec_);
  }
  std::string txt() const { return value().text(); }
  // The text without its leading and trailing blanks. A text field lying in
  // the record as it stands is cut from the record's bytes and decoded once,
  // not decoded whole, copied and cut again for every row of a list.
  std::string trimmed() const {
    size_t offset = 0, len = 0;
    if (at_ < 0 || wa_->eof || wa_->table->recno() == 0 ||
        !wa_->table->text_slot(at_, offset, len) ||
        wa_->table->fields()[static_cast<size_t>(at_)].binary())
      return text::alltrim(txt());
    const std::string_view raw = wa_->table->raw();
    if (offset + len > raw.size()) return text::alltrim(txt());
    const char* p = raw.data() + offset;
    // Names and codes are short in wide fields: the blanks at the end go
    // eight at a time.
    size_t end = len, begin = 0;
    while (end >= 8 && load8(p + end - 8) == kBlanks) end -= 8;
    while (end > 0 && p[end - 1] == ' ') --end;
    while (begin < end && p[begin] == ' ') ++begin;
    uint64_t high = 0;
    size_t i = begin;
    for (; i + 8 <= end; i += 8) high |= load8(p + i);
    for (; i < end; ++i) high |= static_cast<unsigned char>(p[i]);
    if ((high & 0x8080808080808080ull) == 0) return std::string(p + begin, end - begin);
    return text::to_utf8(std::string_view(p + begin, end - begin), wa_->table->code_page());
  }
  // The area bound (null when the alias was not open).
  store::WorkArea* area() const { return wa_; }

 private:
  // The place of a number field in the record: the fields lie one after
  // the other past the deletion byte. Taken only when every text field the
  // table tells the place of lies where that sum puts it.
  void find_number_slot() {
    if (at_ < 0) return;
    const store::Structure& fs = wa_->table->fields();
    const store::FieldDef& me = fs[static_cast<size_t>(at_)];
    if ((me.type != 'N' && me.type != 'F') || me.nullable()) return;
    size_t at = 1, mine = 0;
    for (size_t i = 0; i < fs.size(); ++i) {
      size_t offset = 0, len = 0;
      if (wa_->table->text_slot(static_cast<int>(i), offset, len) && offset != at) return;
      if (static_cast<int>(i) == at_) mine = at;
      at += static_cast<size_t>(fs[i].len);
    }
    if (at > wa_->table->record_length()) return;
    num_at_ = mine;
    num_len_ = static_cast<size_t>(me.len);
    num_dec_ = me.dec;
  }
  static constexpr uint64_t kBlanks = 0x2020202020202020ull;
  static uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
  }
  store::Session& s_;
  const char* alias_;
  const char* name_;
  store::WorkArea* wa_;
  int at_;
  size_t num_at_ = 0, num_len_ = 0;  // num_len_ 0: no number slot
  int num_dec_ = 0;
};

}  // namespace qel::stock

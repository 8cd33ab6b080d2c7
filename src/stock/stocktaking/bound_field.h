// A field of an open table looked up by name once for a loop over many of
// its records: read off the loaded record, as store::val reads it.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/store/field_access.h"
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
        at_(wa_ ? wa_->table->field_index(name) : -1) {}

  Value value() const {
    if (at_ < 0 || wa_->eof || wa_->table->recno() == 0) return store::val(s_, alias_, name_);
    return wa_->table->get(at_);
  }
  double num() const { return value().number(); }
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
};

}  // namespace qel::stock

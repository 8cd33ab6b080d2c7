// The thank-you letter crm_zad14b: templates per kind (an order, sub-category
// 14, or a purchase) and form of address, and the town, kept in LIST.MEM
// (the default templates until the file holds them); the placeholders
// filled from the client, vehicle and employee of a CRM record; the letter
// printed with list_dr, or list_drl with the letterhead pictures.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::crm {

struct LetterTemplates {
  std::string order_m, order_k, purchase_m, purchase_k, miasto;
  std::string& of(bool order, bool woman) {
    return order ? (woman ? order_k : order_m) : (woman ? purchase_k : purchase_m);
  }
};

LetterTemplates default_letters();
// LIST.MEM's five values; a template the file lacks is the default one.
LetterTemplates load_letters(Context& cx);
// All five written under the file's lock; false when it was not had.
bool save_letters(Context& cx, const LetterTemplates& t);

// "K" when the person's name ends in "A" (any case), else "M".
bool woman_form(const std::string& osoba);

struct LetterRecord {
  uint32_t rec = 0;
  bool order = false;  // sub-category 14
  double client = 0, vehicle = 0, employee = 0;
  std::string osoba, tel_osoba;
  std::string client_box, employee_box;
};
LetterRecord letter_record(Context& cx, uint32_t rec);

// The placeholders in their order with their values.
std::vector<std::pair<std::string, std::string>> letter_values(Context& cx, const LetterRecord& r,
                                                               const std::string& miasto);
std::string merge_letter(const std::string& tmpl,
                         const std::vector<std::pair<std::string, std::string>>& values);

// The printout of `text`, with the letterhead pictures when mb_logo_fak is "T".
std::optional<report::Document> letter_document(Context& cx, const std::string& text);

}  // namespace qel::crm

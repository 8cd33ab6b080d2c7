// The resignation crm_esc: an abandoned sales contact closed as a lost sale
// (a realised event of category 10 with its reasons) or as a contact planned
// in 7, 30 or 365 days (a waiting task of category 2). One new CRM record.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qel {
class Context;
}

namespace qel::crm {

struct ResignationForm {
  std::array<bool, 8> reasons{};
  std::string uwagi;
  double client = 0;
  std::string osoba, tel_osoba, dotyczy;  // taken over from the task named
};

// The opening argument: a CRM record (> 0), minus an ODB record (< 0), or 0.
ResignationForm resignation_form(Context& cx, double arg);

// "Stracona sprzedaż (" codes ")" CR, then each ticked reason's line and CR;
// empty with no reason ticked.
std::string reason_text(const std::array<bool, 8>& reasons);

// Appends the record: the lost sale for `days` 0, else the contact planned
// `days` ahead. Its record number; 0 when it could not be appended.
uint32_t save_resignation(Context& cx, const ResignationForm& f, int days);

}  // namespace qel::crm

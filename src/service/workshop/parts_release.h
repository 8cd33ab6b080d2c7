// The parts-release record of a service order (dtr) without its window: the
// form read from the order window, the vehicle and the customers, saved into
// the order record and back into the order window, its three print settings
// kept in ZDRK.MEM (written only when one of them changed), and the printout
// dtr_drk2 over the order record.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::service {

struct DtrForm {
  std::string formularz, dealer, dtr_typ;  // zdrk_dtr, zdrk_dealer, zdrk_dtr_typ
  double pozycja = 0, zlecenie = 0, owner = 0, dtr_kto = 0;
  std::string vin, nr_rej;
  bool vin_editable = false;
  std::string dtr_nr, dtr_dow, dtr_dok, dtr_cel;
  std::array<std::string, 4> dtr_n, dtr_k;
  std::array<double, 4> dtr_i{};
  std::string dtr_opis;
};

// A customer as the form shows it: name lines and NIP, or "niezdefiniowany".
std::string customer_description(Context& cx, double kod);
// "VIP", "!", "uwaga!", "blokada" or empty.
std::string customer_mark(Context& cx, double kod);

// The opening: ZDRK.MEM, the order window's values, the vehicle record.
DtrForm read_dtr(Context& cx);
// Saving's first step: true when ZDRK.MEM was written (a setting changed).
bool save_dtr_settings(Context& cx, const DtrForm& f);

enum class DtrSave { Saved, VinIncomplete, NoOrder };
// "Zapisz": settings, the VIN's length, the order window, the order record
// (and the vehicle's VIN when it was completed here).
DtrSave save_dtr(Context& cx, DtrForm& f);

std::optional<report::Document> dtr_document(Context& cx, const DtrForm& f);
bool print_dtr(Context& cx, const DtrForm& f);
bool dtr_pdf(Context& cx, const DtrForm& f, const std::filesystem::path& file);

}  // namespace qel::service

// The extra printouts of the open sale (m_spr_drk): the tax-free form on the
// pre-printed form of seven rows or on a blank sheet (TKS), the customs
// list summed per tariff and country (SP_C) and the goods issue
// note (DOK_DR). They read the sale from the sales window's fields and its
// lines in FAK; the place of issue of the tax-free form lives in TAX.MEM.
#pragma once
#include <filesystem>
#include <string>

namespace qel {
class Context;
}

namespace qel::sales {

// The traveller's fields of the tax-free form as typed.
struct Traveller {
  std::string nazwisko, imie, kraj, adres, pass, miejsc;
};

// Totals of a built TKS.
struct TaxFreeTotals {
  double vat = 0, brt = 0;
  double vzl = 0, vgr = 0;
  std::string slo;
};

// The town of TAX.MEM, or the placeholder when the file is missing.
std::string tax_town(Context& cx);
void save_tax_town(Context& cx, const std::string& town);
// The opening values: the town and the buyer's card (names, address,
// country, the first contact person's passport).
Traveller opening_traveller(Context& cx);

// Whether the sales window (spr_obj) is open: every command needs it.
bool sale_window_open(Context& cx);

// Lines of the sale with an index.
int indexed_lines(Context& cx);
// TKS of the sale: one row per indexed line, padded with empty rows to 7 on
// the pre-printed form.
TaxFreeTotals build_tks(Context& cx, bool blank_sheet);
// "Drukuj" of the tax-free form: TAX.MEM saved, the refusal past 7 lines on
// the pre-printed form, tax_free or tax_free2 on slot 5 (or the PDF).
bool print_tax_free(Context& cx, const Traveller& t, bool blank_sheet,
                    const std::filesystem::path& pdf = {});

// SP_C of the sale in tariff and country order.
bool build_sp_c(Context& cx);
bool print_spec_cel(Context& cx, const std::filesystem::path& pdf = {});

// DOK_DR of the goods issue note: the sale's lines in the options' order,
// without text lines and the heads of K and D kits.
bool build_wz_note(Context& cx);
// price_kind: 'Z' purchase prices, 'R' sale prices, ' ' none.
bool print_fakt_wz(Context& cx, bool omit_retail, char price_kind,
                   const std::filesystem::path& pdf = {});

}  // namespace qel::sales

// The client card crm_k_kl: one client's name and address, contact persons,
// vehicles (MAIN of the car-service side) and CRM records chosen by status
// and dates into the cursor KCRM (newest first), printed with kart_kli. It
// writes nothing into stored data; CRM keeps its filter, order and record.
#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/date.h"
#include "platform/report/document.h"

namespace qel {
class Context;
}

namespace qel::crm {

inline constexpr const char* kCardList = "KCRM";

struct CardTexts {
  std::string opis;     // name and address
  std::string kontakt;  // contact persons
  std::string pojazdy;  // vehicles
};
CardTexts card_texts(Context& cx, double client);

struct CardFilter {
  std::array<bool, 3> status{true, true,
                             true};  // "oczekujące" NEW, "w toku" AKT, "zrealizowane" OLD
  Date rej_od, rej_do, ter_od, ter_do;
};
// Registered up to today, due up to 2099.12.31.
CardFilter card_filter(Context& cx);

// KCRM made anew (the fields of CRM, an index on TTOC(time_rej)) and empty.
bool make_card_list(Context& cx);
// KCRM filled with the client's records that pass; their number. The list
// then stands newest first on its top row.
int fill_card_list(Context& cx, double client, const CardFilter& f);

// The first column: "X" with a comment, ":(" / ":)" by the rating, "!!!"
// for a lost contact.
std::string card_mark(const std::string& komentarz, const std::string& poziom, double sub_kat);

// The layout kart_kli over KCRM with kr_ktr, kr_opis, kr_kntk and kr_sam.
std::optional<report::Document> card_document(Context& cx, double client, const CardTexts& t);

// The folder of the CRM layouts.
std::filesystem::path crm_report_folder(const Context& cx, const char* layout);

}  // namespace qel::crm

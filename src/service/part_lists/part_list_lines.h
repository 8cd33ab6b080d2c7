// The lines of the two part-list files a service order is loaded from: the
// catalogue's XFR part list and the RW list of the document export. Only
// reading the text; what the lines become is part_list_import.h.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qel::service {

// One part of an XFR list. The code carries a "B" or "Q" flag in front.
struct XfrLine {
  std::string flag;   // one character
  std::string code;   // 20 characters, as read (not upper-cased)
  std::string nazwa;  // up to 50
  double ilosc = 0;
};

// A line of an XFR file (UTF-8, at most 250 characters read); nullopt for a
// header line and for a line flagged "@".
std::optional<XfrLine> parse_xfr_line(std::string_view line);

struct RwLine {
  double indeks = 0;
  std::string kod_prod;  // 20 characters
  double ilosc = 0;
  std::string nazwa;  // empty when the file gives none
};

// A record of an RW list file; nullopt for a blank record and for one with
// neither index, code nor quantity.
std::optional<RwLine> parse_rw_line(std::string_view line);

}  // namespace qel::service

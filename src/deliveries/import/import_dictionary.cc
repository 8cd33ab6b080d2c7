/*
 * Turns the importer's wording into Polish, first with the pairs of the DCT table and then with a
 * few built-in phrases for comments. load copies the table into memory once, so apply needs no
 * session. fixed_comment_translation stands apart and expects text that has already been through
 * apply.
 */
#include "deliveries/import/import_dictionary.h"

#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

namespace {

// Where `needle` first occurs in `hay`, both in upper case; npos when not.
// Positions count characters of the UTF-8 text.
size_t find_upper(const std::string& hay, const std::string& needle) {
  const std::string h = text::upper(hay), n = text::upper(needle);
  const size_t at = h.find(n);
  if (at == std::string::npos) return at;
  // The byte offset belongs to the upper-case copy, so it is turned into a character count that
  // text::substr can use on the original text.
  return text::length(h.substr(0, at));
}

}  // namespace

ImportDictionary ImportDictionary::load(store::Session& s) {
  std::vector<std::pair<std::string, std::string>> out;
  if (!trade::is_open(s, "DCT")) return ImportDictionary();
  store::KeepPlace keep(s, "DCT");
  s.set_order(*s.area("DCT"), 1);
  s.scan(*s.area("DCT"), [&] {
    out.emplace_back(text::alltrim(trade::txt(s, "DCT", "tekst_brd")),
                     text::alltrim(trade::txt(s, "DCT", "tekst_pl")));
    return true;
  });
  return ImportDictionary(std::move(out));
}

std::string ImportDictionary::apply(std::string t) const {
  // Each entry works on the result of those before it: with a→b followed by b→c, "a" ends as "c".
  // The table order therefore matters.
  for (const auto& [from, to] : entries_) {
    if (from.empty()) continue;
    const size_t at = find_upper(t, from);
    if (at == std::string::npos) continue;
    t = text::substr(t, 0, at) + to + text::substr(t, at + text::length(from));
  }
  return t;
}

std::string fixed_comment_translation(const std::string& t) {
  const std::string low = text::lower(t);
  // The first two phrases must match the whole text, while the third may stand anywhere in it and
  // replaces the whole comment.
  if (low == "sales support demo") return "Wsparcie sprzedaży demo";
  if (low == "a sale discount") return "Rabat wyprzedażowy";
  if (low.find("incorrect pricing") != std::string::npos) return "Błędne wyliczenie";
  return t;
}

}  // namespace qel::deliveries

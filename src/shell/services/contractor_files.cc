#include "shell/services/contractor_files.h"

#include <pugixml.hpp>

#include <array>
#include <cctype>

#include "platform/store/transfer/delimited.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::shell::services {
namespace {

constexpr size_t kXmlLine = 250;
constexpr size_t kXmlValue = 200;
constexpr double kMaxTermin = 999;  // the card's termin is N(3)

enum Kov {
  kKod,
  kNazwa,
  kKraj,
  kKodPoczt,
  kMiasto,
  kAdres,
  kNip,
  kNipUe,
  kRegon,
  kKonto,
  kPlatnik,
  kTermin,
  kStatus,
  kStanK,
  kTel1,
  kTel2,
  kFaks1,
  kFaks2,
  kStrona,
  kEmail,
  kRezerwa,
  kKovFields
};

std::string text_of(const std::vector<Value>& row, int i) {
  return row[static_cast<size_t>(i)].text();
}

// A number column's text: empty, or sign, digits and one point within its width.
bool number_fits(std::string_view raw, int width) {
  const std::string t = text::alltrim(raw);
  if (t.empty()) return true;
  if (static_cast<int>(t.size()) > width) return false;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(t[i]))) {
      digits = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::string first_line(std::string_view bytes) {
  const size_t end = bytes.find_first_of("\r\n");
  return std::string(bytes.substr(0, end));
}

std::string joined(const std::string& a, const std::string& b) {
  return text::alltrim(a) + "; " + text::alltrim(b);
}

std::string decode_quot(std::string s) {
  for (size_t at; (at = s.find("&quot;")) != std::string::npos;) s.replace(at, 6, "\"");
  return s;
}

struct XmlElement {
  const char* tag;
  bool quot;  // "&quot;" decoded
};
constexpr std::array<XmlElement, 10> kXml = {{{"TYP", false},
                                              {"AKRONIM", false},
                                              {"NAZWA1", true},
                                              {"NAZWA2", true},
                                              {"KODP", false},
                                              {"MIASTO", true},
                                              {"ULICA", true},
                                              {"KRAJ", false},
                                              {"NIPE", false},
                                              {"REGON", false}}};

// The text value after the opening tag: at most 200 characters, trimmed,
// the first closing tag taken out (what follows it on the line stays).
std::string text_value(const std::string& line, size_t after, const std::string& tag) {
  std::string v = text::alltrim(text::substr(line, text::length(line.substr(0, after)), kXmlValue));
  const std::string close = "</" + tag + ">";
  if (const size_t at = v.find(close); at != std::string::npos) v.erase(at, close.size());
  return v;
}

}  // namespace

const store::Structure& kov_structure() {
  static const store::Structure st = [] {
    store::Structure s;
    for (const char* line :
         {"KOD,N,6",     "NAZWA,C,80",  "KRAJ,C,2",    "KOD_POCZT,C,6", "MIASTO,C,50",
          "ADRES,C,50",  "NIP,C,15",    "NIP_UE,C,15", "REGON,C,15",    "KONTO,C,40",
          "PLATNIK,N,6", "TERMIN,N,5",  "STATUS,C,1",  "STAN_K,C,1",    "TEL_1,C,20",
          "TEL_2,C,20",  "FAKS_1,C,20", "FAKS_2,C,20", "STRONA,C,50",   "E_MAIL,C,50",
          "REZERWA,C,10"}) {
      store::FieldDef f;
      store::parse_field_line(line, f);
      s.push_back(f);
    }
    return s;
  }();
  return st;
}

std::optional<std::vector<Value>> kov_row(std::string_view bytes, std::string* why) {
  auto damaged = [&](std::string w) -> std::optional<std::vector<Value>> {
    if (why) *why = std::move(w);
    return std::nullopt;
  };
  if (bytes.find('\0') != std::string_view::npos) return damaged("plik zawiera bajty zerowe");
  const std::vector<std::string> raw =
      transfer::split_delimited(first_line(bytes), transfer::Delimiters::with_tab());
  const store::Structure& st = kov_structure();
  std::vector<Value> row;
  for (size_t i = 0; i < st.size(); ++i) {
    const std::string cell = i < raw.size() ? raw[i] : std::string();
    if (st[i].type == 'N') {
      if (!number_fits(cell, st[i].len))
        return damaged("pole " + text::lower(st[i].name) + ": " + cell);
      row.emplace_back(text::val(cell), 0);
    } else {
      row.emplace_back(text::rtrim(text::left(text::to_utf8(cell, text::CodePage::Win1250),
                                              static_cast<size_t>(st[i].len))));
    }
  }
  return row;
}

ContractorRead read_kov(std::string_view bytes) {
  ContractorRead r;
  const auto row = kov_row(bytes, &r.why);
  if (!row) return r;
  const std::vector<Value>& v = *row;
  r.card.kod = v[kKod].number();
  if (r.card.kod == 0) {
    r.verdict = FileVerdict::NoCard;
    return r;
  }
  const std::string nazwa = text_of(v, kNazwa);
  const std::string nip = text::alltrim(text_of(v, kNip));
  r.card.fields = {
      {"nazwa", Value(text::left(nazwa, 25))},
      {"nazwa_1", Value(text::left(nazwa, 50))},
      {"nazwa_2", Value(text::substr(nazwa, 50, 30))},
      {"nazwa_3", Value(text::alltrim(text_of(v, kKodPoczt)) + " " + text_of(v, kMiasto))},
      {"nazwa_4", Value(text_of(v, kAdres))},
      {"nip", Value(nip.empty() ? text_of(v, kNipUe) : text_of(v, kNip))},
      {"regon", Value(text_of(v, kRegon))},
      {"platnik", Value(v[kPlatnik].number(), 0)},
      {"termin", Value(std::min(v[kTermin].number(), kMaxTermin), 0)},
      {"tel_2", Value(joined(text_of(v, kTel1), text_of(v, kTel2)))},
      {"fax_2", Value(joined(text_of(v, kFaks1), text_of(v, kFaks2)))},
      {"e_mail", Value(text_of(v, kEmail))},
  };
  r.verdict = FileVerdict::Card;
  return r;
}

std::vector<std::string> kox_lines(std::string_view bytes) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string line = text::to_utf8(bytes.substr(start, end - start), text::CodePage::Win1250);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(text::alltrim(text::left(line, kXmlLine)));
    start = end + 1;
  }
  return out;
}

ContractorRead read_kox(std::string_view bytes) {
  ContractorRead r;
  if (bytes.find('\0') != std::string_view::npos) {
    r.why = "plik zawiera bajty zerowe";
    return r;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1);
  if (!parsed) {
    r.why = std::string(parsed.description()) + " (bajt " + std::to_string(parsed.offset) + ")";
    return r;
  }
  std::array<std::string, kXml.size()> value{};
  for (const std::string& line : kox_lines(bytes)) {
    for (size_t e = 0; e < kXml.size(); ++e) {
      const std::string open = std::string("<") + kXml[e].tag + ">";
      const size_t at = line.find(open);
      if (at == std::string::npos) continue;
      const size_t after = at + open.size();
      if (e == 0) {
        value[e] = text::substr(line, text::length(line.substr(0, after)), 2);
      } else if (e == 1) {
        value[e] = text::substr(line, text::length(line.substr(0, after)) + 1, 5);
      } else {
        value[e] = text_value(line, after, kXml[e].tag);
        if (kXml[e].quot) value[e] = decode_quot(value[e]);
      }
      break;
    }
  }
  const std::string& typ = value[0];
  r.card.kod = text::val(value[1]);
  if (typ.empty() || std::string_view("16,24").find(typ) == std::string_view::npos ||
      r.card.kod == 0) {
    r.verdict = FileVerdict::NoCard;
    return r;
  }
  r.card.fields = {
      {"nazwa", Value(text::left(value[2], 25))},
      {"nazwa_1", Value(value[2])},
      {"nazwa_2", Value(value[3])},
      {"nazwa_3", Value(value[4] + " " + value[5])},
      {"nazwa_4", Value(value[6])},
      {"nip", Value(value[8])},
      {"regon", Value(value[9])},
  };
  r.verdict = FileVerdict::Card;
  return r;
}

}  // namespace qel::shell::services

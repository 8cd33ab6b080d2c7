#include "shell/lib/words.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

constexpr std::array<const char*, 10> kUnits = {"",     "jeden", "dwa",    "trzy",  "cztery",
                                                "pięć", "sześć", "siedem", "osiem", "dziewięć"};
constexpr std::array<const char*, 10> kTeens = {
    "",           "jedenaście", "dwanaście",    "trzynaście",  "czternaście",
    "piętnaście", "szesnaście", "siedemnaście", "osiemnaście", "dziewiętnaście"};
constexpr std::array<const char*, 10> kTens = {"",
                                               "dziesięć",
                                               "dwadzieścia",
                                               "trzydzieści",
                                               "czterdzieści",
                                               "pięćdziesiąt",
                                               "sześćdziesiąt",
                                               "siedemdziesiąt",
                                               "osiemdziesiąt",
                                               "dziewięćdziesiąt"};
constexpr std::array<const char*, 10> kHundreds = {
    "",        "sto",      "dwieście",  "trzysta",  "czterysta",
    "pięćset", "sześćset", "siedemset", "osiemset", "dziewięćset"};

// Group words by form 1, 2, 3.
constexpr const char* kBillions[] = {"miliard", "miliardy", "miliardów"};
constexpr const char* kMillions[] = {"milion", "miliony", "milionów"};
constexpr const char* kThousands[] = {"tysiąc", "tysiące", "tysięcy"};

constexpr const char* kDefaultSyllables[10] = {"zer", "jed", "dwa", "trz", "czt",
                                               "pie", "sze", "sie", "osi", "dzi"};

void add_word(std::string& out, const char* w) {
  if (!out.empty()) out += ' ';
  out += w;
}

// The amount in whole grosze, rounded half away from zero.
int64_t grosze(double amount) {
  return static_cast<int64_t>(std::llround(text::round_half(std::fabs(amount), 2) * 100));
}

}  // namespace

Words slowo(int value) {
  Words w;
  if (value < 0 || value > 999) value = std::abs(value) % 1000;
  const int h = value / 100, t = value / 10 % 10, u = value % 10;
  if (h != 0) {
    add_word(w.text, kHundreds[static_cast<size_t>(h)]);
    w.form = 3;
  }
  if (t == 1 && u != 0) {
    add_word(w.text, kTeens[static_cast<size_t>(u)]);
    w.form = 3;
    return w;
  }
  if (t != 0) {
    add_word(w.text, kTens[static_cast<size_t>(t)]);
    w.form = 3;
  }
  if (u != 0) {
    add_word(w.text, kUnits[static_cast<size_t>(u)]);
    w.form = u == 1 ? (h == 0 && t == 0 ? 1 : 3) : (u <= 4 ? 2 : 3);
  }
  return w;
}

std::string slownie_pl(double amount, std::string_view currency) {
  const bool zloty = !currency.empty() &&
                     std::string_view("PLN|ZLP|ZL | ZL").find(currency) != std::string_view::npos;
  const std::string unit = zloty ? "złotych" : std::string(currency);
  const std::string cents = zloty ? "groszy" : "";
  const int64_t all = grosze(amount);
  std::string out = unit;
  if (amount < 0 && all != 0) out += "_minus";
  if (all == 0) return out + " zero";
  const int64_t zl = all / 100;
  const int64_t groups[5] = {zl / 1000000000 % 1000, zl / 1000000 % 1000, zl / 1000 % 1000,
                             zl % 1000, all % 100};
  const char* const* names[3] = {kBillions, kMillions, kThousands};
  for (int g = 0; g < 5; ++g) {
    if (groups[g] == 0) continue;
    if (g == 4) out += "/" + cents;
    const Words w = slowo(static_cast<int>(groups[g]));
    out += " " + w.text;
    if (g < 3) out += std::string(" ") + names[g][w.form - 1];
  }
  return out;
}

std::string slownie_digits(double amount, std::string_view currency,
                           const std::string (&syllables)[10]) {
  const std::string num = text::number_text(text::round_half(amount, 2), 2);
  const size_t point = num.find('.');
  std::string out;
  for (size_t i = 0; i < point; ++i) {
    if (num[i] == '-') {
      out += "-";
    } else if (num[i] >= '0' && num[i] <= '9') {
      out += text::alltrim(syllables[num[i] - '0']) + " * ";
    }
  }
  out += " * " + num.substr(point + 1, 2) + " /100 " + std::string(currency);
  return out;
}

std::string slownie(const Context& cx, double amount, std::string_view currency,
                    std::optional<std::string_view> short_) {
  const bool digits = (short_ && *short_ == "T") || data::data_file_exists(cx, "LANG.GER");
  if (!digits) return slownie_pl(amount, currency);
  std::string syl[10];
  for (int i = 0; i < 10; ++i) {
    syl[i] = kDefaultSyllables[i];
    if (cx.vars) {
      const Value* v = cx.vars->find("dr_zam_" + std::to_string(i));
      if (v && v->is_text()) syl[i] = v->text();
    }
  }
  return slownie_digits(amount, currency, syl);
}

std::string wortlich(double) {
  return {};
}

}  // namespace qel::shell::lib

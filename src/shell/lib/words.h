// Amounts in words for printouts: Polish words with the grammatical forms of
// "tysiąc", "milion" and "miliard", or, where the installation works in
// German (LANG.GER in the data folder) or the caller asks for it, the
// amount spelt digit by digit with the digit syllables dr_zam_0 … dr_zam_9.
// The amount is first brought to whole grosze; the words cover twelve
// digits before the point (larger amounts lose their first digits).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

// Words of 0 … 999 and the form (0 none, 1 after one, 2 after 2-4, 3 otherwise)
// that the group word after them takes.
struct Words {
  std::string text;
  int form = 0;
};
Words slowo(int value);

// slownie(zusamen, wal_tmp, short): `currency` "ZL " when not given; `short_`
// given and "T" asks for the digit-by-digit form.
std::string slownie(const Context& cx, double amount, std::string_view currency = "ZL ",
                    std::optional<std::string_view> short_ = std::nullopt);

// The Polish words alone, and the digit-by-digit form with the given syllables.
std::string slownie_pl(double amount, std::string_view currency);
std::string slownie_digits(double amount, std::string_view currency,
                           const std::string (&syllables)[10]);

// A German amount in words was planned and never written; nothing calls it.
std::string wortlich(double amount);

}  // namespace qel::shell::lib

// The two contractor file formats of the exchange folder, read into the
// values they give a customer card. Bytes are Windows-1250 text.
//
// KOV (`*.KOV`): TAB-separated fields (a field may be enclosed in double
// quotes) of which only the first line counts: kod N(6), nazwa C(80), kraj
// C(2), kod_poczt C(6), miasto C(50), adres C(50), nip C(15), nip_ue C(15),
// regon C(15), konto C(40), platnik N(6), termin N(5), status, stan_k
// C(1), tel_1, tel_2, faks_1, faks_2 C(20), strona C(50), e_mail C(50),
// rezerwa C(10). A text longer than its column is cut to it; a number
// column holding anything but a number of at most its width, or a file
// holding NUL bytes, cannot be read whole: it is damaged.
//
// XML (`?????.XML`): read line by line, each line cut to 250 characters and
// trimmed; each line gives the first of TYP, AKRONIM, NAZWA1, NAZWA2, KODP,
// MIASTO, ULICA, KRAJ, NIPE, REGON whose opening tag it holds, the last line
// of an element wins. A document that is not well-formed XML is damaged.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/field.h"

namespace qel::shell::services {

// What a file gives the card: the code and the card fields to write, in order.
struct ContractorCard {
  double kod = 0;
  std::vector<std::pair<std::string, Value>> fields;
};

enum class FileVerdict {
  Card,     // a card to create or update
  NoCard,   // readable, but without a usable code (or of another XML type): nothing to write
  Damaged,  // cannot be read whole: nothing written, the file is left as it is
};

struct ContractorRead {
  FileVerdict verdict = FileVerdict::Damaged;
  ContractorCard card;
  std::string why;  // for a damaged file: what is wrong with it
};

// The KOV file's columns, as the work cursor KOV holds them.
const store::Structure& kov_structure();
// The first line's values by column, in UTF-8; nullopt (with `why`) when damaged.
std::optional<std::vector<Value>> kov_row(std::string_view bytes, std::string* why);
ContractorRead read_kov(std::string_view bytes);

// The XML file's lines as the reader takes them (cut and trimmed, UTF-8).
std::vector<std::string> kox_lines(std::string_view bytes);
ContractorRead read_kox(std::string_view bytes);

}  // namespace qel::shell::services

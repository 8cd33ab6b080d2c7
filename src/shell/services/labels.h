// Barcode labels: the label file handed to the label program and its run.
// A label file `<seconds>.LAB` (seconds since midnight, rounded, or the first
// free second after) lies in the data folder; one line per label item, CR LF, six fields separated
// by ";" without quoting: date YYYY-MM-DD ("0000-00-00" when none), goods index, producer code,
// goods name, location (the three texts trimmed, UTF-8) and the number of labels. The program
// `KJ_LAB_PRINT.EXE` in std_lab_pth (the data folder when empty) is started with the label type,
// the file name and the printer std_lab_drk as an argument vector, and waited for.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr std::string_view kLabelProgram = "KJ_LAB_PRINT.EXE";

struct LabelItem {
  Date date;          // empty: "0000-00-00"
  double indeks = 0;  // the goods index
  std::string kod_prod;
  std::string nazwa;
  std::string lokal;
  int count = 1;  // labels of this item
};

// One line of the file, without its line end.
std::string label_line(const LabelItem& item);

// `<seconds>.LAB` for the context's clock.
std::string label_file_name(Context& cx);

// The first `<seconds>.LAB` from the clock's on (the next second when a
// file of the name is there, wrapping at midnight) created empty and
// exclusively by this call, so that stations printing in the same second,
// or while the label program still reads an earlier file, never share a
// file; nullopt (reported) when the data folder takes no file.
std::optional<std::string> claim_label_file(Context& cx);

// Writes the items to a new label file in the data folder, claimed as
// above; its name, or nullopt (reported, nothing left) when it cannot be
// written.
std::optional<std::string> write_label_file(Context& cx, const std::vector<LabelItem>& items);

// The label program of the settings; empty when it is not there. A
// program named without ".EXE" counts too, as Linux tools are.
std::filesystem::path label_program(Context& cx);

// What the catalogue and stocktaking windows say when the program is missing.
void tell_no_label_program(Context& cx);

// dymo_lab_dr(type, file): runs the label program on the file when it is
// there and waits for it, then deletes the file; true in every case.
bool dymo_lab_dr(Context& cx, std::string_view type, std::string_view file);

}  // namespace qel::shell::services

// The categories of internal documents of one kind (HIB_DEK) as the picker
// shows and edits them: the list by its filter, the first free code, the
// save of a new or corrected category, archiving and the choice.
//
// Locks: a save holds HIB_DEK's file lock and looks for the code again
// there; a proposed code another station has taken meanwhile is replaced by
// the next free one, so two new categories never share a code. Codes of
// categories the list hides (archived, of another range) count as taken.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct Category {
  uint32_t rec = 0;
  double kod = 0;
  std::string nazwa, konto, konto_4, konto_5, koment, zakres;
  bool archiw = false;
  double kontrahent = 0;
};

struct CategoryForm {
  double kod = 0;
  std::string nazwa, konto = "000-0000-000000", konto_4 = "000-0000-000000",
                     konto_5 = "000-0000-000000", koment;
  double kontrahent = 0;
  bool range_s = false, range_w = false;
};

class CategoryModel {
 public:
  CategoryModel(Context& cx, std::string kind, std::string range);

  const std::string& kind() const { return kind_; }
  const std::string& range() const { return range_; }
  // "pokaż również archiwalne" and "pokaż wszystkie": the last one changed decides.
  void show_archived(bool on);
  void show_all(bool on);
  void refresh();
  const std::vector<Category>& rows() const { return rows_; }

  // The lowest code from 1 to 9999 no category of the kind holds.
  std::optional<double> free_code() const;
  // "załóż nową": the reset form with the proposed code; nullopt (told) when none is free.
  std::optional<CategoryForm> start_new();
  // "zapisz": the code saved under (0 when refused).
  double save(const CategoryForm& f, bool creating);
  // "usuń": archived after the right and the question.
  bool archive(size_t row);
  // "OK": the results into glob_*; false for an archived category.
  bool choose(size_t row);

 private:
  Context& cx_;
  std::string kind_, range_;
  bool archived_ = false, all_ = false;
  double proposed_ = 0;
  std::vector<Category> rows_;
};

// The form of a listed category, as the detail fields show it.
CategoryForm form_of(const Category& c);

}  // namespace qel::archive::exports

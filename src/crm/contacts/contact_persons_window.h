// crm_ktrp: one client with its consents and CRM history, its contact
// persons over K_TMP, and a person added or corrected. Modal; three states:
// view (read-only), new (boxes emptied), correction (boxes hold the person).
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "crm/contacts/contact_persons.h"
#include "platform/ui/window.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::crm {

class ContactPersonsWindow : public ui::Window {
  Q_OBJECT

 public:
  enum class State { View, New, Correction };
  ContactPersonsWindow(Context& cx, double client, QWidget* parent = nullptr);
  ~ContactPersonsWindow() override;

  State state() const { return state_; }
  ui::GridView* grid() const { return grid_; }
  Q_INVOKABLE void nowy();
  Q_INVOKABLE void korekta();
  Q_INVOKABLE void zapisz();

 private:
  void build();
  void fill();
  void show_row();
  void set_state(State st);
  ContactForm form_of_boxes() const;
  void pair(QCheckBox* a, QCheckBox* b);

  Context& cx_;
  double client_;
  State state_ = State::View;
  std::vector<uint32_t> records_;  // KNTK record of each list row
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QPlainTextEdit* historia_ = nullptr;
  QLineEdit *nazwisko_ = nullptr, *imie_ = nullptr, *kod_poczt_ = nullptr, *miasto_ = nullptr,
            *adres_ = nullptr, *telefon_ = nullptr, *faks_ = nullptr, *komorka_ = nullptr,
            *email_ = nullptr, *pj_kat_ = nullptr, *pj_num_ = nullptr, *pj_dat_ = nullptr,
            *dw_num_ = nullptr, *dw_dat_ = nullptr;
  QCheckBox *kobieta_ = nullptr, *mezczyzna_ = nullptr, *prezes_ = nullptr, *pracownik_ = nullptr;
};

void register_contact_persons(Registry& r);

}  // namespace qel::crm

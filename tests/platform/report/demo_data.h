// Data for the demo layout (layouts/kit_demo.xml): 60 sale lines of three
// contractors, whose Polish names and letters must survive every output.
#pragma once
#include <cmath>
#include <string>

#include "platform/report/engine.h"
#include "platform/report/layout_reader.h"
#include "platform/report/report_data.h"
#include "table_data.h"

namespace qel::report::testing {

inline std::filesystem::path demo_layout_path() {
  return std::filesystem::path(QEL_SOURCE_DIR) / "tests/platform/report/layouts/kit_demo.xml";
}

inline std::vector<Row> demo_rows() {
  const char* contractors[] = {"Hurtownia Łódź", "Sklep Źródło", "Ąbrowski i S-ka"};
  const char* goods[] = {"Śruba M8 ocynkowana", "Łożysko kulkowe", "Uszczelka gumowa",
                         "Żarówka 12V", "Klucz nasadowy ½\""};
  std::vector<Row> rows;
  for (int i = 0; i < 60; ++i) {
    const int k = i / 20;
    const double qty = 1 + i % 7, price = 2.5 + (i % 5) * 3.25;
    rows.push_back({{"kontr", Value(std::string("K") + std::to_string(k))},
                    {"kontr_opis", Value(contractors[k])},
                    {"indeks", Value(std::to_string(100100 + i))},
                    {"nazwa", Value(std::string(goods[i % 5]))},
                    {"ilosc", Value(qty, 0)},
                    {"cena", Value(price, 2)},
                    {"wartosc", Value(std::round(qty * price * 100) / 100, 2)}});
  }
  return rows;
}

// Sum of the values, as the summary prints it.
inline double demo_total() {
  double s = 0;
  for (const Row& r : demo_rows()) s += r.at("wartosc").number();
  return s;
}

// The demo rendered; `logo` is the picture the header shows (may be empty).
inline std::optional<Document> render_demo(ErrorSink& errors, const std::string& logo = {}) {
  const auto layout = read_layout(demo_layout_path(), errors);
  if (!layout) return std::nullopt;
  TableData data(demo_rows(), errors);
  data.define("m_firma", [](const Row&) { return Value("Firma Handlowa „Zażółć” Sp. z o.o."); });
  data.define("m_logo", [logo](const Row&) { return Value(logo); });
  return render(*layout, data);
}

}  // namespace qel::report::testing

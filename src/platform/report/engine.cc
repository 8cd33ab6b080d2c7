#include "platform/report/engine.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/report/totals.h"
#include "platform/report/value_format.h"

namespace qel::report {
namespace {

constexpr int kReportScope = -2;
constexpr int kPageScope = -1;

// One item of a band, ready to be placed.
struct Slot {
  const Item* item;
  bool show = true;
  Value value{};
  double height = 0;  // after stretching
};

class Run {
 public:
  Run(const Layout& l, ReportData& d, const RenderOptions& o) : l_(l), data_(d), o_(o) {
    doc_.title = l.name;
    doc_.page = l.page;
    if (!o_.measure) o_.measure = &qt_measure_;
    collect_totals();
  }
  std::optional<Document> run();

 private:
  void collect_totals();
  void collect_totals(const Band& b);
  std::vector<const Band*> remembered_bands() const;
  bool remember_row();
  bool row(bool first);
  bool close_groups(size_t from);
  bool open_groups(size_t from, bool first);

  bool emit(const Band& b, bool live, double keep_with = 0);
  bool fill(const Band& b, bool live, std::vector<Slot>& slots);
  std::optional<Value> value_of(const Item& it, bool live);
  std::optional<bool> when_of(const Item& it, bool live);
  double height_of(const Band& b, std::vector<Slot>& slots) const;
  void place(const std::vector<Slot>& slots, double top);
  void place_text(const Item& it, const std::string& text, double top, double height);

  void start_page();
  bool finish_page();
  bool new_page();
  void reset(int scope);
  std::string picture_file(const std::string& name) const;

  const Layout& l_;
  ReportData& data_;
  RenderOptions o_;
  QtTextMeasure qt_measure_;
  Document doc_;

  std::map<const Item*, std::pair<Total, int>> totals_;  // total and its scope
  std::map<const Item*, Value> last_value_;              // of the last row printed
  std::map<const Item*, bool> last_when_;
  bool printed_row_ = false;
  bool closing_ = false;  // groups are closing: the current row is past them
  std::vector<Value> keys_;

  double y_ = 0, body_bottom_ = 0;
  bool page_has_body_ = false, started_ok_ = true;
  std::vector<std::pair<size_t, size_t>> page_counts_;  // ops that show {pages}
};

void Run::collect_totals(const Band& b) {
  int default_scope = kReportScope;
  if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) default_scope = b.group;
  if (b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter) default_scope = kPageScope;
  for (const Item& it : b.items) {
    if (it.calc == Calc::None) continue;
    int scope = default_scope;
    if (it.reset == "report") scope = kReportScope;
    if (it.reset == "page") scope = kPageScope;
    for (size_t g = 0; g < l_.groups.size(); ++g)
      if (it.reset == l_.groups[g].name) scope = static_cast<int>(g);
    totals_.emplace(&it, std::pair{Total(it.calc), scope});
  }
}

void Run::collect_totals() {
  for (const Band* b : {&l_.page_header, &l_.detail, &l_.summary, &l_.page_footer})
    collect_totals(*b);
  for (const Group& g : l_.groups) {
    collect_totals(g.header);
    collect_totals(g.footer);
  }
}

std::vector<const Band*> Run::remembered_bands() const {
  std::vector<const Band*> out = {&l_.page_header, &l_.page_footer, &l_.summary};
  for (const Group& g : l_.groups) out.push_back(&g.footer);
  return out;
}

// Keeps what the closing bands need of the row just printed.
bool Run::remember_row() {
  for (const Band* b : remembered_bands()) {
    for (const Item& it : b->items) {
      if (!it.when.empty()) {
        auto w = when_of(it, true);
        if (!w) return false;
        last_when_[&it] = *w;
      }
      const bool valued = it.kind == ItemKind::Field || it.kind == ItemKind::Expression ||
                          (it.kind == ItemKind::Picture && it.from_expression);
      if (!valued || it.calc != Calc::None) continue;
      auto v = value_of(it, true);
      if (!v) return false;
      last_value_[&it] = *v;
    }
  }
  printed_row_ = true;
  return true;
}

std::optional<Value> Run::value_of(const Item& it, bool live) {
  if (auto t = totals_.find(&it); t != totals_.end()) return t->second.first.value();
  if (!live && printed_row_) {
    auto v = last_value_.find(&it);
    return v == last_value_.end() ? Value() : v->second;
  }
  return it.kind == ItemKind::Field ? data_.field(it.text) : data_.evaluate(it.text);
}

std::optional<bool> Run::when_of(const Item& it, bool live) {
  if (it.when.empty()) return true;
  if (!live && printed_row_) return last_when_[&it];
  auto v = data_.evaluate(it.when);
  if (!v) return std::nullopt;
  return !v->is_logical() || v->logical();
}

bool Run::fill(const Band& b, bool live, std::vector<Slot>& slots) {
  for (const Item& it : b.items) {
    Slot s{&it};
    auto show = when_of(it, live);
    if (!show) return false;
    s.show = *show;
    const bool valued = it.kind == ItemKind::Field || it.kind == ItemKind::Expression ||
                        (it.kind == ItemKind::Picture && it.from_expression);
    if (s.show && valued) {
      auto v = value_of(it, live);
      if (!v) return false;
      s.value = std::move(*v);
    }
    slots.push_back(std::move(s));
  }
  return true;
}

double Run::height_of(const Band& b, std::vector<Slot>& slots) const {
  double h = b.height;
  for (Slot& s : slots) {
    const Item& it = *s.item;
    s.height = it.h;
    if (!s.show || !it.stretch) continue;
    const std::string text = it.kind == ItemKind::Text
                                 ? it.text
                                 : format_value(s.value, it.format, l_.point, l_.separator);
    s.height = std::max(it.h, o_.measure->wrapped_height(text, it.font, it.w));
    h = std::max(h, it.y + s.height);
  }
  return h;
}

void Run::place_text(const Item& it, const std::string& text, double top, double height) {
  TextOp t{{l_.page.margin_left + it.x, top + it.y, it.w, height},
           text,
           it.font,
           it.align,
           it.color,
           it.stretch};
  Page& page = doc_.pages.back();
  if (it.kind == ItemKind::Text) {
    for (size_t at; (at = t.text.find("{page}")) != std::string::npos;)
      t.text.replace(at, 6, std::to_string(doc_.pages.size()));
    if (t.text.find("{pages}") != std::string::npos)
      page_counts_.emplace_back(doc_.pages.size() - 1, page.ops.size());
  }
  page.ops.emplace_back(std::move(t));
}

void Run::place(const std::vector<Slot>& slots, double top) {
  Page& page = doc_.pages.back();
  const double left = l_.page.margin_left;
  for (const Slot& s : slots) {
    const Item& it = *s.item;
    if (!s.show) continue;
    switch (it.kind) {
      case ItemKind::Text:
        place_text(it, it.text, top, s.height);
        break;
      case ItemKind::Field:
      case ItemKind::Expression:
        place_text(it, format_value(s.value, it.format, l_.point, l_.separator), top, s.height);
        break;
      case ItemKind::Line:
        page.ops.emplace_back(LineOp{left + it.x, top + it.y, left + it.x + it.w, top + it.y + it.h,
                                     it.pen, it.color});
        break;
      case ItemKind::Box:
        page.ops.emplace_back(
            BoxOp{{left + it.x, top + it.y, it.w, it.h}, it.pen, it.color, it.fill, it.radius});
        break;
      case ItemKind::Picture: {
        const std::string name = it.from_expression ? s.value.text() : it.text;
        const std::string file = name.empty() ? std::string() : picture_file(name);
        if (!file.empty())
          page.ops.emplace_back(
              PictureOp{{left + it.x, top + it.y, it.w, it.h}, file, it.keep_aspect});
        break;
      }
    }
  }
}

std::string Run::picture_file(const std::string& name) const {
  std::filesystem::path p;
  if (o_.picture_path) {
    p = o_.picture_path(name);
  } else {
    std::string s = name;
    std::replace(s.begin(), s.end(), '\\', '/');
    p = std::filesystem::path(s);
    if (p.is_relative()) p = l_.folder / p;
  }
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

bool Run::emit(const Band& b, bool live, double keep_with) {
  if (b.height <= 0) return true;
  std::vector<Slot> slots;
  if (!fill(b, live, slots)) return false;
  const double h = height_of(b, slots);
  if (y_ + h + keep_with > body_bottom_ + 1e-9 && page_has_body_ && !new_page()) return false;
  place(slots, y_);
  y_ += h;
  page_has_body_ = true;
  return true;
}

void Run::start_page() {
  doc_.pages.emplace_back();
  y_ = l_.page.margin_top;
  body_bottom_ = l_.page.height - l_.page.margin_bottom - l_.page_footer.height;
  page_has_body_ = false;
  started_ok_ = true;
  if (l_.page_header.height <= 0) return;
  std::vector<Slot> slots;
  started_ok_ = fill(l_.page_header, !closing_, slots);
  if (!started_ok_) return;
  const double h = height_of(l_.page_header, slots);
  place(slots, y_);
  y_ += h;
}

bool Run::finish_page() {
  if (l_.page_footer.height > 0) {
    std::vector<Slot> slots;
    if (!fill(l_.page_footer, false, slots)) return false;
    height_of(l_.page_footer, slots);
    place(slots, l_.page.height - l_.page.margin_bottom - l_.page_footer.height);
  }
  reset(kPageScope);
  return true;
}

bool Run::new_page() {
  if (!finish_page()) return false;
  start_page();
  return started_ok_;
}

void Run::reset(int scope) {
  for (auto& [item, t] : totals_)
    if (t.second == scope) t.first.reset();
}

bool Run::close_groups(size_t from) {
  closing_ = true;
  for (size_t g = l_.groups.size(); g-- > from;) {
    if (!emit(l_.groups[g].footer, false)) return false;
    reset(static_cast<int>(g));
  }
  closing_ = false;
  return true;
}

bool Run::open_groups(size_t from, bool first) {
  for (size_t g = from; g < l_.groups.size(); ++g) {
    const Group& group = l_.groups[g];
    if (group.new_page && !first && g == from && page_has_body_ && !new_page()) return false;
    if (!emit(group.header, true, l_.detail.height)) return false;
  }
  return true;
}

bool Run::row(bool first) {
  std::vector<Value> keys;
  for (const Group& g : l_.groups) {
    auto v = data_.evaluate(g.expr);
    if (!v) return false;
    keys.push_back(std::move(*v));
  }
  size_t level = 0;
  if (!first)
    while (level < keys.size() && keys[level] == keys_[level]) ++level;
  keys_ = std::move(keys);
  if (!first && !close_groups(level)) return false;
  if ((first || level < keys_.size()) && !open_groups(first ? 0 : level, first)) return false;
  std::vector<Slot> slots;
  if (!fill(l_.detail, true, slots)) return false;
  const double h = height_of(l_.detail, slots);
  // The row counts on the page it is printed on, so the page turns first.
  if (y_ + h > body_bottom_ + 1e-9 && page_has_body_ && !new_page()) return false;
  for (auto& [item, t] : totals_) {
    auto v = item->kind == ItemKind::Field ? data_.field(item->text) : data_.evaluate(item->text);
    if (!v) return false;
    t.first.add(*v);
  }
  // Totals in the detail band itself show the running value with this row.
  for (Slot& s : slots)
    if (auto t = totals_.find(s.item); t != totals_.end() && s.show)
      s.value = t->second.first.value();
  place(slots, y_);
  y_ += h;
  page_has_body_ = true;
  return remember_row();
}

std::optional<Document> Run::run() {
  if (!data_.prepare(l_)) return std::nullopt;
  bool have = data_.next();
  start_page();
  if (!started_ok_) return std::nullopt;
  bool first = true;
  for (; have; have = data_.next(), first = false)
    if (!row(first)) return std::nullopt;
  if (!first && !close_groups(0)) return std::nullopt;
  closing_ = true;
  if (!emit(l_.summary, false) || !finish_page()) return std::nullopt;
  const std::string count = std::to_string(doc_.pages.size());
  for (auto [page, op] : page_counts_) {
    std::string& text = std::get<TextOp>(doc_.pages[page].ops[op]).text;
    for (size_t at; (at = text.find("{pages}")) != std::string::npos;) text.replace(at, 7, count);
  }
  return std::move(doc_);
}

}  // namespace

std::optional<Document> render(const Layout& layout, ReportData& data,
                               const RenderOptions& options) {
  return Run(layout, data, options).run();
}

}  // namespace qel::report

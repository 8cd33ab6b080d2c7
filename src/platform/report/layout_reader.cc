#include "platform/report/layout_reader.h"

#include <QFile>
#include <QXmlStreamReader>
#include <initializer_list>

namespace qel::report {
namespace {

struct PaperSize {
  const char* name;
  double w, h;
};
constexpr PaperSize kPapers[] = {{"A3", 297, 420},
                                 {"A4", 210, 297},
                                 {"A5", 148, 210},
                                 {"A6", 105, 148},
                                 {"Letter", 215.9, 279.4}};

constexpr auto kFontAttrs = {"font", "size", "bold", "italic", "underline"};

class Reader {
 public:
  Reader(std::string_view xml, ErrorSink& errors, std::string_view name)
      : xml_(QByteArray(xml.data(), static_cast<qsizetype>(xml.size()))),
        errors_(errors),
        name_(name) {}

  std::optional<Layout> read(const std::filesystem::path& folder);

 private:
  bool fail(const std::string& what);
  bool check_attrs(std::initializer_list<std::initializer_list<const char*>> allowed);
  std::string attr(const char* n, const std::string& def = {}) const;
  bool has(const char* n) const { return xml_.attributes().hasAttribute(n); }
  bool number(const char* n, double& out, double min = -1e6);
  bool flag(const char* n, bool& out);
  bool color(const char* n, uint32_t& out);
  bool font(FontSpec& f);
  bool report_attrs(Layout& l);
  bool body(Layout& l);
  bool group(Layout& l);
  bool band(Band& b, const FontSpec& font);
  bool item(Item& it);
  bool item_kind(Item& it);
  bool calc(Item& it);

  QXmlStreamReader xml_;
  ErrorSink& errors_;
  std::string name_;
  bool failed_ = false;
};

bool Reader::fail(const std::string& what) {
  if (!failed_) {
    errors_.raise(err::kSyntax,
                  "Błąd w opisie wydruku " + name_ + ", wiersz " +
                      std::to_string(xml_.lineNumber()) + ": " + what,
                  "REPORT FORM " + name_, "report", static_cast<int>(xml_.lineNumber()));
  }
  failed_ = true;
  return false;
}

bool Reader::check_attrs(std::initializer_list<std::initializer_list<const char*>> allowed) {
  for (const auto& a : xml_.attributes()) {
    bool known = false;
    for (const auto& set : allowed)
      for (const char* n : set) known |= a.name() == QLatin1String(n);
    if (!known)
      return fail("nieznany atrybut " + a.name().toString().toStdString() + " elementu " +
                  xml_.name().toString().toStdString());
  }
  return true;
}

std::string Reader::attr(const char* n, const std::string& def) const {
  const auto a = xml_.attributes();
  return a.hasAttribute(n) ? a.value(n).toString().toStdString() : def;
}

bool Reader::number(const char* n, double& out, double min) {
  if (!has(n)) return true;
  bool ok = false;
  const double v = xml_.attributes().value(n).toString().trimmed().toDouble(&ok);
  if (!ok || v < min) return fail("nieprawidłowa liczba w atrybucie " + std::string(n));
  out = v;
  return true;
}

bool Reader::flag(const char* n, bool& out) {
  if (!has(n)) return true;
  const std::string v = attr(n);
  if (v != "true" && v != "false") return fail("atrybut " + std::string(n) + " to true lub false");
  out = v == "true";
  return true;
}

bool Reader::color(const char* n, uint32_t& out) {
  if (!has(n)) return true;
  const QString v = xml_.attributes().value(n).toString();
  bool ok = v.size() == 7 && v[0] == '#';
  const uint32_t rgb = ok ? v.mid(1).toUInt(&ok, 16) : 0;
  if (!ok) return fail("kolor w atrybucie " + std::string(n) + " to #RRGGBB");
  out = rgb;
  return true;
}

bool Reader::font(FontSpec& f) {
  if (has("font")) f.family = attr("font");
  return number("size", f.size_pt, 1) && flag("bold", f.bold) && flag("italic", f.italic) &&
         flag("underline", f.underline);
}

bool Reader::report_attrs(Layout& l) {
  if (!check_attrs({{"name", "alias", "paper", "width", "height", "orientation", "margin-left",
                     "margin-top", "margin-right", "margin-bottom", "point", "separator"}}))
    return false;
  l.name = attr("name");
  l.alias = attr("alias");
  const std::string size = attr("paper", "A4");
  bool known = false;
  for (const auto& p : kPapers) {
    if (size != p.name) continue;
    known = true;
    l.page.width = p.w;
    l.page.height = p.h;
  }
  if (!known) return fail("nieznany rozmiar papieru " + size);
  if (!number("width", l.page.width, 10) || !number("height", l.page.height, 10)) return false;
  const std::string orientation = attr("orientation", "portrait");
  if (orientation != "portrait" && orientation != "landscape")
    return fail("orientation to portrait lub landscape");
  l.page.landscape = orientation == "landscape";
  if (l.page.landscape) std::swap(l.page.width, l.page.height);
  auto& p = l.page;
  if (!number("margin-left", p.margin_left, 0) || !number("margin-top", p.margin_top, 0) ||
      !number("margin-right", p.margin_right, 0) || !number("margin-bottom", p.margin_bottom, 0))
    return false;
  for (auto [n, c] : {std::pair{"point", &l.point}, std::pair{"separator", &l.separator}}) {
    if (!has(n)) continue;
    const std::string v = attr(n);
    if (v.size() != 1) return fail(std::string(n) + " to jeden znak");
    *c = v[0];
  }
  return true;
}

bool Reader::calc(Item& it) {
  static constexpr std::pair<const char*, Calc> kCalcs[] = {{"sum", Calc::Sum},
                                                            {"count", Calc::Count},
                                                            {"avg", Calc::Avg},
                                                            {"min", Calc::Min},
                                                            {"max", Calc::Max}};
  if (!has("calc")) return true;
  const std::string v = attr("calc");
  for (const auto& [n, c] : kCalcs)
    if (v == n) it.calc = c;
  if (it.calc == Calc::None) return fail("calc to sum, count, avg, min lub max");
  it.reset = attr("reset");
  return true;
}

bool Reader::item_kind(Item& it) {
  const QStringView n = xml_.name();
  if (n == u"text") {
    it.kind = ItemKind::Text;
    return check_attrs({{"x", "y", "w", "h", "align", "color", "when", "stretch"}, kFontAttrs});
  }
  if (n == u"field" || n == u"expr") {
    const bool field = n == u"field";
    it.kind = field ? ItemKind::Field : ItemKind::Expression;
    it.text = attr(field ? "name" : "value");
    if (it.text.empty()) return fail(field ? "pole bez nazwy (name)" : "wyrażenie bez value");
    return check_attrs({{"x", "y", "w", "h", "align", "color", "when", "stretch", "format", "calc",
                         "reset", field ? "name" : "value"},
                        kFontAttrs}) &&
           calc(it);
  }
  if (n == u"line") {
    it.kind = ItemKind::Line;
    double x2 = 0, y2 = 0;
    if (!check_attrs({{"x1", "y1", "x2", "y2", "pen", "color", "when"}}) || !number("x1", it.x) ||
        !number("y1", it.y) || !number("x2", x2) || !number("y2", y2))
      return false;
    it.w = x2 - it.x;
    it.h = y2 - it.y;
    return true;
  }
  if (n == u"box") {
    it.kind = ItemKind::Box;
    return check_attrs({{"x", "y", "w", "h", "pen", "color", "fill", "radius", "when"}}) &&
           number("radius", it.radius, 0);
  }
  if (n == u"picture") {
    it.kind = ItemKind::Picture;
    it.from_expression = has("expr");
    it.text = attr(it.from_expression ? "expr" : "file");
    if (it.text.empty() || (has("expr") && has("file")))
      return fail("obraz z pliku (file) albo z wyrażenia (expr)");
    return check_attrs({{"x", "y", "w", "h", "file", "expr", "keep-aspect", "when"}}) &&
           flag("keep-aspect", it.keep_aspect);
  }
  return fail("nieznany element " + n.toString().toStdString());
}

bool Reader::item(Item& it) {
  if (!item_kind(it)) return false;
  if (it.kind != ItemKind::Line &&
      (!number("x", it.x) || !number("y", it.y) || !number("w", it.w, 0) || !number("h", it.h, 0)))
    return false;
  const std::string align = attr("align", "left");
  if (align != "left" && align != "center" && align != "right")
    return fail("align to left, center lub right");
  it.align = align == "left" ? Align::Left : align == "center" ? Align::Center : Align::Right;
  it.format = attr("format");
  it.when = attr("when");
  if (!color("color", it.color) || !flag("stretch", it.stretch) || !number("pen", it.pen, 0) ||
      !font(it.font))
    return false;
  if (has("fill")) {
    uint32_t f = 0;
    if (!color("fill", f)) return false;
    it.fill = f;
  }
  if (it.kind == ItemKind::Text) {
    it.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).toStdString();
    return !xml_.hasError() || fail("w tekście nie może być elementów");
  }
  xml_.skipCurrentElement();
  return true;
}

bool Reader::band(Band& b, const FontSpec& font) {
  if (!check_attrs({{"height"}}) || !number("height", b.height, 0)) return false;
  if (!has("height") || b.height <= 0) return fail("pas bez wysokości (height)");
  while (xml_.readNextStartElement()) {
    Item it;
    it.font = font;
    if (!item(it)) return false;
    b.items.push_back(std::move(it));
  }
  return !failed_;
}

bool Reader::group(Layout& l) {
  Group g;
  if (!check_attrs({{"name", "expr", "new-page"}}) || !flag("new-page", g.new_page)) return false;
  g.name = attr("name");
  g.expr = attr("expr");
  if (g.name.empty() || g.expr.empty()) return fail("grupa wymaga name i expr");
  for (const auto& other : l.groups)
    if (other.name == g.name) return fail("dwie grupy o nazwie " + g.name);
  const int index = static_cast<int>(l.groups.size());
  g.header = Band{BandKind::GroupHeader, 0, index, {}};
  g.footer = Band{BandKind::GroupFooter, 0, index, {}};
  while (xml_.readNextStartElement()) {
    if (xml_.name() == u"header" && g.header.height == 0) {
      if (!band(g.header, l.font)) return false;
    } else if (xml_.name() == u"footer" && g.footer.height == 0) {
      if (!band(g.footer, l.font)) return false;
    } else {
      return fail("w grupie tylko header i footer, po jednym");
    }
  }
  l.groups.push_back(std::move(g));
  return !failed_;
}

bool Reader::body(Layout& l) {
  const std::pair<const char*, Band*> bands[] = {{"page-header", &l.page_header},
                                                 {"detail", &l.detail},
                                                 {"summary", &l.summary},
                                                 {"page-footer", &l.page_footer}};
  while (xml_.readNextStartElement()) {
    const QStringView n = xml_.name();
    if (n == u"variable") {
      if (!check_attrs({{"name"}}) || attr("name").empty()) return fail("zmienna bez nazwy");
      l.variables.push_back(attr("name"));
      xml_.skipCurrentElement();
      continue;
    }
    if (n == u"font") {
      if (!check_attrs({kFontAttrs}) || !font(l.font)) return false;
      xml_.skipCurrentElement();
      continue;
    }
    if (n == u"group") {
      if (!group(l)) return false;
      continue;
    }
    Band* target = nullptr;
    for (const auto& [name, b] : bands)
      if (n == QLatin1String(name)) target = b;
    if (!target) return fail("nieznany element " + n.toString().toStdString());
    if (target->height > 0) return fail("pas " + n.toString().toStdString() + " drugi raz");
    if (!band(*target, l.font)) return false;
  }
  return !failed_;
}

std::optional<Layout> Reader::read(const std::filesystem::path& folder) {
  Layout l;
  l.folder = folder;
  if (!xml_.readNextStartElement() || xml_.name() != u"report") {
    fail(xml_.hasError() ? xml_.errorString().toStdString() : "brak elementu report");
    return std::nullopt;
  }
  if (!report_attrs(l) || !body(l)) return std::nullopt;
  if (xml_.hasError()) {
    fail(xml_.errorString().toStdString());
    return std::nullopt;
  }
  if (l.detail.height <= 0) {
    fail("brak pasa detail");
    return std::nullopt;
  }
  const double body_height = l.page.height - l.page.margin_top - l.page.margin_bottom -
                             l.page_header.height - l.page_footer.height;
  if (body_height < l.detail.height) {
    fail("nagłówek i stopka strony nie zostawiają miejsca na dane");
    return std::nullopt;
  }
  return l;
}

}  // namespace

std::optional<Layout> parse_layout(std::string_view xml, ErrorSink& errors, std::string_view name,
                                   const std::filesystem::path& folder) {
  return Reader(xml, errors, name).read(folder);
}

std::optional<Layout> read_layout(const std::filesystem::path& file, ErrorSink& errors) {
  QFile f(QString::fromStdString(file.string()));
  if (!f.open(QIODevice::ReadOnly)) {
    const int number = f.exists() ? err::kAccessDenied : err::kFileNotFound;
    errors.raise(number, error_text(number) + " (" + file.string() + ")",
                 "REPORT FORM " + file.string(), "report");
    return std::nullopt;
  }
  const QByteArray bytes = f.readAll();
  return parse_layout(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                      errors, file.filename().string(), file.parent_path());
}

}  // namespace qel::report

#include "platform/report/layout_reader.h"

#include <gtest/gtest.h>

#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

TEST(LayoutReader, ReadsEveryPart) {
  ErrorSink errors;
  const auto l = parse_layout(R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="faktura" alias="FAKTURY" paper="A5" orientation="landscape" margin-left="15"
        margin-top="12" point="," separator=" ">
  <variable name="m_firma"/>
  <variable name="m_nr_dok"/>
  <font font="DejaVu Serif" size="9"/>
  <page-header height="20">
    <text x="1.5" y="2" w="80" h="8" size="14" bold="true" align="center" color="#102030">Faktura VAT nr</text>
    <picture x="150" w="40" h="18" expr="m_logo" keep-aspect="false"/>
  </page-header>
  <group name="kontr" expr="kontrahent" new-page="true">
    <header height="6"><field w="60" h="5" name="nazwa" italic="true"/></header>
    <footer height="6"><field x="100" w="30" h="5" name="wartosc" calc="sum" reset="report"
       format="999,999.99" align="right"/></footer>
  </group>
  <detail height="5">
    <expr w="50" h="5" value="ALLTRIM(nazwa) + ' ' + jm" stretch="true" when="ilosc &lt;&gt; 0"/>
    <line x1="0" y1="5" x2="190" y2="5" pen="0.1"/>
    <box x="0" y="0" w="190" h="5" fill="#EEEEEE" radius="1" pen="0"/>
  </detail>
  <summary height="10"><text w="20" h="5">Razem</text></summary>
  <page-footer height="8"><text w="40" h="5">Strona {page} z {pages}</text></page-footer>
</report>)",
                              errors, "faktura.xml");
  ASSERT_TRUE(l) << errors.last().message;
  EXPECT_EQ(l->name, "faktura");
  EXPECT_EQ(l->alias, "FAKTURY");
  EXPECT_EQ(l->variables, (std::vector<std::string>{"m_firma", "m_nr_dok"}));
  EXPECT_TRUE(l->page.landscape);
  EXPECT_EQ(l->page.width, 210);  // A5 turned
  EXPECT_EQ(l->page.height, 148);
  EXPECT_EQ(l->page.margin_left, 15);
  EXPECT_EQ(l->page.margin_right, 10);
  EXPECT_EQ(l->point, ',');
  EXPECT_EQ(l->separator, ' ');
  EXPECT_EQ(l->font, (FontSpec{"DejaVu Serif", 9}));

  const Item& title = l->page_header.items[0];
  EXPECT_EQ(title.kind, ItemKind::Text);
  EXPECT_EQ(title.text, "Faktura VAT nr");
  EXPECT_EQ(title.x, 1.5);
  EXPECT_EQ(title.font, (FontSpec{"DejaVu Serif", 14, true}));
  EXPECT_EQ(title.align, Align::Center);
  EXPECT_EQ(title.color, 0x102030u);
  const Item& logo = l->page_header.items[1];
  EXPECT_TRUE(logo.kind == ItemKind::Picture && logo.from_expression && !logo.keep_aspect);
  EXPECT_EQ(logo.text, "m_logo");

  ASSERT_EQ(l->groups.size(), 1u);
  const Group& g = l->groups[0];
  EXPECT_EQ(g.expr, "kontrahent");
  EXPECT_TRUE(g.new_page);
  EXPECT_EQ(g.header.items[0].font, (FontSpec{"DejaVu Serif", 9, false, true}));
  const Item& sum = g.footer.items[0];
  EXPECT_EQ(sum.calc, Calc::Sum);
  EXPECT_EQ(sum.reset, "report");
  EXPECT_EQ(sum.format, "999,999.99");
  EXPECT_EQ(sum.align, Align::Right);

  const auto& d = l->detail.items;
  EXPECT_EQ(d[0].kind, ItemKind::Expression);
  EXPECT_EQ(d[0].text, "ALLTRIM(nazwa) + ' ' + jm");
  EXPECT_EQ(d[0].when, "ilosc <> 0");
  EXPECT_TRUE(d[0].stretch);
  EXPECT_EQ(d[1].kind, ItemKind::Line);
  EXPECT_EQ(d[1].w, 190);
  EXPECT_EQ(d[1].h, 0);
  EXPECT_EQ(d[2].fill, 0xEEEEEEu);
  EXPECT_EQ(d[2].pen, 0);
  EXPECT_EQ(l->page_footer.items[0].text, "Strona {page} z {pages}");
}

TEST(LayoutReader, FormatErrorsNameTheLine) {
  const char* detail = R"(<detail height="5"><text w="1" h="1">x</text></detail>)";
  const struct {
    std::string xml;
    const char* says;
  } cases[] = {
      {"<raport/>", "brak elementu report"},
      {"<report><detail height=\"5\">", "wiersz"},
      {"<report></report>", "brak pasa detail"},
      {"<report paper=\"B7\">" + std::string(detail) + "</report>", "rozmiar papieru B7"},
      {"<report>\n<detail height=\"5\"><field w=\"x\" name=\"a\"/></detail></report>",
       "wiersz 2: nieprawidłowa liczba w atrybucie w"},
      {"<report><detail height=\"5\"><field nazwa=\"a\" name=\"a\"/></detail></report>",
       "nieznany atrybut nazwa"},
      {"<report><detail height=\"5\"><field w=\"1\"/></detail></report>", "pole bez nazwy"},
      {"<report><detail height=\"5\"><circle/></detail></report>", "nieznany element circle"},
      {"<report><detail height=\"5\"><field name=\"a\" calc=\"total\"/></detail></report>",
       "calc to sum"},
      {"<report><detail height=\"5\"><text color=\"red\">x</text></detail></report>", "#RRGGBB"},
      {"<report><detail height=\"5\"><text bold=\"yes\">x</text></detail></report>",
       "true lub false"},
      {"<report><detail>" + std::string("</detail></report>"), "bez wysokości"},
      {std::string("<report>") + detail + detail + "</report>", "drugi raz"},
      {std::string("<report><group name=\"g\"/>") + detail + "</report>", "name i expr"},
      {std::string("<report paper=\"A6\"><page-header height=\"125\"/>") + detail + "</report>",
       "nie zostawiają miejsca"},
  };
  for (const auto& c : cases) {
    ErrorSink errors;
    EXPECT_FALSE(parse_layout(c.xml, errors, "zly.xml")) << c.xml;
    EXPECT_EQ(errors.last().number, err::kSyntax) << c.xml;
    EXPECT_NE(errors.last().message.find(c.says), std::string::npos)
        << c.xml << " → " << errors.last().message;
    EXPECT_NE(errors.last().message.find("zly.xml"), std::string::npos);
  }
}

TEST(LayoutReader, FileAndItsFolder) {
  testkit::TempDir tmp;
  ErrorSink errors;
  EXPECT_FALSE(read_layout(tmp / "brak.xml", errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
  testkit::write_file(tmp / "lista.xml", R"(<report name="lista"><detail height="5"/></report>)");
  const auto l = read_layout(tmp / "lista.xml", errors);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->folder, tmp.path());
}

}  // namespace
}  // namespace qel::report

// The data layer's procedures reached by name through the registry.
#include <gtest/gtest.h>

#include "data/register_data.h"
#include "data_fixture.h"

namespace qel::data {
namespace {

class Registered : public testing::DataTest {
 protected:
  Registered() { register_data(cx_.registry()); }
  Value call(const std::string& name, std::vector<Value> args) {
    const Procedure* p = cx_.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx_, args) : Value();
  }
};

TEST_F(Registered, FunctionsByName) {
  EXPECT_EQ(call("STRZERO", {Value(7), Value(2)}).text(), "07");
  EXPECT_EQ(call("fun_pth", {Value(" C:\\X ")}).text(), "C:\\X\\");
  EXPECT_EQ(call("dni_mies", {Value(2024), Value(2)}).number(), 29);
  EXPECT_EQ(call("transzero", {Value(0), Value("999")}).text(), "   ");
  EXPECT_EQ(call("cnv_nip", {Value("12-34")}).text(), "1234          ");
}

TEST_F(Registered, DefBazaFillsTheNamedArray) {
  EXPECT_EQ(call("def_baza", {Value("KODY")}).number(), 24);
  const vars::Array* strct = cx_.vars->array("strct");
  ASSERT_NE(strct, nullptr);
  EXPECT_EQ(strct->size(), 200u);
  EXPECT_EQ(strct->item(8)->text(), "KASA,N,2");
  EXPECT_EQ(strct->item(25)->text(), " ");
  EXPECT_EQ(call("def_baza", {Value("NIEZNANA"), Value("inna")}).number(), 0);
  EXPECT_EQ(cx_.vars->array("inna")->item(1)->text(), " ");

  EXPECT_EQ(call("def_bazy", {Value("MAG_01\\")}).number(), 37);
  EXPECT_EQ(cx_.vars->array("bazy")->item(37)->text(), "OBR_KOM");
}

}  // namespace
}  // namespace qel::data

// The configuration tables read from an XML file.
#include "TestSupport.h"
#include "XMLSimple.h"

#include <gtest/gtest.h>

namespace {

XMLSimple loadConfig(const testsupport::TempDir& dir, const std::string& xml) {
    const std::string path = dir.file("config.xml");
    testsupport::writeFile(path, xml);
    XMLSimple config;
    config.load(path);
    return config;
}

}  // namespace

TEST(Config, ReadsTypedGroups) {
    testsupport::TempDir dir;
    XMLSimple c = loadConfig(dir, R"(<?xml version="1.0"?>
<anything>
  <double><size_one_cube>10.5</size_one_cube><trail>2.5abc</trail><letters>abc</letters>
          <twice>1.0</twice></double>
  <int><size_one_region>16</size_one_region><neg> -7x</neg><hex>0x10</hex></int>
  <bool><t>true</t><one>1</one><f>false</f><zero>0</zero><empty></empty><cap>True</cap></bool>
  <string><title>Blockscape</title><size_one_cube>text</size_one_cube></string>
  <float><ignored>3.0</ignored></float>
  <double><twice>2.0</twice></double>
  <!-- a comment at group level is skipped -->
</anything>)");
    struct DoubleCase { const char* key; double value; };
    for (const DoubleCase& d : {DoubleCase{"size_one_cube", 10.5}, {"trail", 2.5}, {"letters", 0.0},
                                {"twice", 2.0}, {"ignored", 0.0}})
        EXPECT_DOUBLE_EQ(c.getDouble(d.key), d.value) << d.key;
    struct IntCase { const char* key; int value; };
    for (const IntCase& i : {IntCase{"size_one_region", 16}, {"neg", -7}, {"hex", 0}})
        EXPECT_EQ(c.getInt(i.key), i.value) << i.key;
    struct BoolCase { const char* key; bool value; };
    for (const BoolCase& b : {BoolCase{"t", true}, {"one", true}, {"f", false}, {"zero", false},
                              {"empty", false}, {"cap", false}})
        EXPECT_EQ(c.getBool(b.key), b.value) << b.key;
    EXPECT_EQ(c.stringTable.at("title"), "Blockscape");
    EXPECT_EQ(c.stringTable.at("size_one_cube"), "text");
    EXPECT_EQ(c.doubleTable.count("ignored"), 1u) << "lookup inserts the absent key";
    EXPECT_EQ(c.intTable.count("size_one_cube"), 0u);
}

TEST(Config, AbsentKeyReadsZeroAndIsInserted) {
    testsupport::TempDir dir;
    XMLSimple c = loadConfig(dir, "<c><int><a>1</a></int></c>");
    EXPECT_EQ(c.intTable.count("missing"), 0u);
    EXPECT_EQ(c.getInt("missing"), 0);
    EXPECT_EQ(c.intTable.count("missing"), 1u);
    EXPECT_FALSE(c.getBool("enable_water"));
    EXPECT_DOUBLE_EQ(c.getDouble("size_one_cube"), 0.0);
}

TEST(ConfigDeathTest, FatalErrors) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::TempDir dir;
    XMLSimple c;
    EXPECT_EXIT(c.load(dir.file("config.xml")), ::testing::ExitedWithCode(1),
                "Condition: false\nMessage: XMLSimple::XMLSimple : file missing\n");
    testsupport::writeFile(dir.file("bad.xml"), "<config><int><a>1</a></int>");
    EXPECT_EXIT(c.load(dir.file("bad.xml")), ::testing::ExitedWithCode(1),
                "Condition: doc != NULL\nMessage: XMLSimple::XMLSimple : could not parse xml file\n");
    testsupport::writeFile(dir.file("two.xml"), "<config><bool><b>2</b></bool></config>");
    EXPECT_EXIT(c.load(dir.file("two.xml")), ::testing::ExitedWithCode(1),
                "Condition: value == 0 \\|\\| value == 1\nMessage: Erroneous bool value in xml\n");
    // White space between entries of a bool group is harmless; a number in
    // such a text node is not.
    testsupport::writeFile(dir.file("ws.xml"), "<config><bool>\n  <b>1</b>\n</bool></config>");
    c.load(dir.file("ws.xml"));
    EXPECT_TRUE(c.getBool("b"));
}

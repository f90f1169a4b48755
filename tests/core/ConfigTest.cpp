// The configuration tables read from an XML file.
#include "TestSupport.h"
#include "ConfigEdit.h"
#include "XMLSimple.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Every call overwrites the same config.xml in dir, so repeated calls in one test read only the
// latest text.
XMLSimple loadConfig(const testsupport::TempDir& dir, const std::string& xml) {
    const std::string path = dir.file("config.xml");
    testsupport::writeFile(path, xml);
    XMLSimple config;
    config.load(path);
    return config;
}

}  // namespace

// Values are read from their leading numeric text ("2.5abc" gives 2.5, " -7x" gives -7, "0x10"
// gives 0); each group type has its own table, a group given twice keeps the later value, a float
// group is not read, and only "true" or "1" read as true.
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
    // getDouble on "ignored" above is what put it into the table.
    EXPECT_EQ(c.doubleTable.count("ignored"), 1u) << "lookup inserts the absent key";
    // size_one_cube appears only in the double and string groups, so the int table never gets it.
    EXPECT_EQ(c.intTable.count("size_one_cube"), 0u);
}

TEST(Config, AbsentKeyReadsZeroAndIsInserted) {
    testsupport::TempDir dir;
    XMLSimple c = loadConfig(dir, "<c><int><a>1</a></int></c>");
    // The key is absent before the lookup and present after it, holding 0.
    EXPECT_EQ(c.intTable.count("missing"), 0u);
    EXPECT_EQ(c.getInt("missing"), 0);
    EXPECT_EQ(c.intTable.count("missing"), 1u);
    EXPECT_FALSE(c.getBool("enable_water"));
    EXPECT_DOUBLE_EQ(c.getDouble("size_one_cube"), 0.0);
}

TEST(ConfigDeathTest, FatalErrors) {
    // The threadsafe style runs each death statement in a fresh run of the test binary. The
    // expected messages are regular expressions, so "||" is escaped.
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

// One entry changed in a configuration's text: the entry the reader takes
// gets the value, a missing entry or group is added, everything else stays
// byte for byte, and the reader then reads the new value.
TEST(ConfigEdit, ChangesOneEntryAndKeepsTheRestOfTheText) {
    // before is the original text, group/key/value the requested entry, and after the exact text
    // expected.
    struct Case {
        const char* name;
        const char* before;
        const char* group;
        const char* key;
        const char* value;
        const char* after;
    };
    const Case cases[] = {
        {"value replaced",
         "<config>\n  <double>\n    <view_distance>1200.0</view_distance>\n  </double>\n</config>\n",
         "double", "view_distance", "1440.0",
         "<config>\n  <double>\n    <view_distance>1440.0</view_distance>\n  </double>\n</config>\n"},
        {"entry added to its group with the group's indentation",
         "<config>\n\t<bool>\n\t\t<a>true</a>\n\t</bool>\n</config>",
         "bool", "static_shadows", "false",
         "<config>\n\t<bool>\n\t\t<a>true</a>\n\t\t<static_shadows>false</static_shadows>\n"
         "\t</bool>\n</config>"},
        {"group added at the end of the root",
         "<?xml version=\"1.0\"?>\n<!-- mine -->\n<config>\n  <int>\n    <n>1</n>\n  </int>\n"
         "</config>\n",
         "double", "mouse_sensitivity", "0.6",
         "<?xml version=\"1.0\"?>\n<!-- mine -->\n<config>\n  <int>\n    <n>1</n>\n  </int>\n"
         "  <double>\n    <mouse_sensitivity>0.6</mouse_sensitivity>\n  </double>\n</config>\n"},
        {"the last of twice-given entries, as the reader takes it",
         "<c><bool><k>true</k></bool><bool><k>true</k></bool></c>", "bool", "k", "false",
         "<c><bool><k>true</k></bool><bool><k>false</k></bool></c>"},
        {"the same key in another group is left alone",
         "<c><string><k>x</k></string><bool></bool></c>", "bool", "k", "true",
         "<c><string><k>x</k></string><bool><k>true</k></bool></c>"},
        {"comments and text that look like the entry are left alone",
         "<c>\n  <!-- <bool><k>true</k></bool> -->\n  <bool><![CDATA[<k>]]><k a=\"x>\">true</k>"
         "</bool>\n</c>",
         "bool", "k", "false",
         "<c>\n  <!-- <bool><k>true</k></bool> -->\n  <bool><![CDATA[<k>]]><k a=\"x>\">false</k>"
         "</bool>\n</c>"},
        {"empty entries and groups",
         "<c><bool><k/></bool><double/></c>", "bool", "k", "true",
         "<c><bool><k>true</k></bool><double/></c>"},
        {"self-closing group", "<c><double/></c>", "double", "v", "2.0",
         "<c><double><v>2.0</v></double></c>"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        std::string text = c.before;
        // setEntry edits text in place and returns true when it has made the change.
        ASSERT_TRUE(ConfigEdit::setEntry(text, c.group, c.key, c.value)) << c.name;
        EXPECT_EQ(text, c.after) << c.name;
        // Loading the edited text checks that the reader now sees the new value; the cases use
        // only bool and double groups, hence the two branches.
        XMLSimple read = loadConfig(dir, text);
        const std::string group = c.group;
        if (group == "bool") {
            EXPECT_EQ(read.getBool(c.key), std::string(c.value) == "true") << c.name;
        } else {
            EXPECT_DOUBLE_EQ(read.getDouble(c.key), std::atof(c.value)) << c.name;
        }
    }
}

TEST(ConfigEdit, TextWithoutARootToChangeIsLeftAlone) {
    // Texts with no complete root to edit: empty, a lone comment, a self-closing root, an unclosed
    // root, a cut-off end tag, an unterminated comment and an unterminated attribute quote.
    const char* texts[] = {
        "",
        "<!-- only a comment -->",
        "<config/>",
        "<config><bool><k>true</k></bool>",
        "<config><bool><k>true</k></bool></config",
        "<config><!-- unterminated </config>",
        "<config><bool><k a=\"x>true</k></bool></config>",
    };
    for (const char* before : texts) {
        std::string text = before;
        EXPECT_FALSE(ConfigEdit::setEntry(text, "bool", "k", "false")) << before;
        EXPECT_EQ(text, before);
    }
}

TEST(ConfigEdit, WritesTheFileOrSaysWhyNot) {
    testsupport::TempDir dir;
    const std::string path = dir.file("config.xml");
    testsupport::writeFile(path, "<config>\n  <bool>\n  </bool>\n</config>\n");
    // An empty string means success; the new entry is indented one step deeper than its group's
    // tag.
    EXPECT_EQ(ConfigEdit::writeEntry(path, "bool", "static_shadows", "false"), "");
    EXPECT_EQ(testsupport::readFile(path),
              "<config>\n  <bool>\n    <static_shadows>false</static_shadows>\n  </bool>\n</config>\n");
    // No file named path.tmp is left behind after a successful write.
    EXPECT_FALSE(testsupport::fileExists(path + ".tmp"));

    testsupport::writeFile(path, "<config/>");
    // A root that cannot be edited gives a message and leaves the file as it was.
    EXPECT_NE(ConfigEdit::writeEntry(path, "bool", "k", "true"), "");
    EXPECT_EQ(testsupport::readFile(path), "<config/>");
    EXPECT_NE(ConfigEdit::writeEntry(dir.file("missing.xml"), "bool", "k", "true"), "");
    // A missing file is not created by a failed write.
    EXPECT_FALSE(testsupport::fileExists(dir.file("missing.xml")));
}

TEST(ConfigEdit, NumbersReadBackAsTheSameFloat) {
    // Texts where the shortest form is certain; the steps of the options
    // menu (computed in float) only need to read back the same.
    struct Case { float value; const char* text; };
    const Case cases[] = {{1440.f, "1440.0"}, {0.6f, "0.6"}, {0.5f, "0.5"},
                          {1728.f, "1728.0"}, {1234.5677f, "1234.5677"},
                          {400.f + 1320.f / 1.2f, nullptr}, {400.f + 1100.f * 1.2f, nullptr}};
    for (const Case& c : cases) {
        const std::string text = ConfigEdit::numberText(c.value);
        // strtod yields a double; casting it to float must give back the exact float that was
        // written.
        EXPECT_EQ(static_cast<float>(std::strtod(text.c_str(), nullptr)), c.value) << text;
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
    }
}

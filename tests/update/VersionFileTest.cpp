/*
 * Checks VersionFile::Parse with XML given as text: first inputs that yield a version number and
 * its explanation, then inputs that end in a VersionFileError. Both tests run over a table, with
 * the text as trace so that a failure names its case.
 */
#include <gtest/gtest.h>

#include "update/VersionFile.h"

namespace host {
namespace {

TEST(VersionFileTest, TheLastVerElementAtAnyDepthIsTheVersion) {
  struct Case {
    const char* Text;
    int Number;
    const char* Explain;
  };
  // The last element in document order wins, not the highest number: 3, 5, 4 gives 4. Blanks
  // around the number, a plus sign and a byte order mark are accepted, and Explain may be empty.
  const Case cases[] = {
      {R"(<V><Ver Number="3" Explain="a"/><Ver Number="5" Explain="b"/><Ver Number="4" Explain="c"/></V>)", 4, "c"},
      {R"(<Root><Ver Number="1" Explain="top"/><History><Old><Ver Number="9" Explain="deep"/></Old></History></Root>)",
       9, "deep"},
      {R"(<Ver Number=" 12 " Explain=""/>)", 12, ""},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><Ver Number=\"-2\" Explain=\"minus\"/>", -2, "minus"},
      {R"(<Ver Number="+2147483647" Explain="largest"/>)", 2147483647, "largest"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Text);
    const Ver version = VersionFile::Parse(test.Text);
    EXPECT_EQ(version.Number, test.Number);
    EXPECT_EQ(version.Explain, test.Explain);
  }
}

TEST(VersionFileTest, WhatIsNotAVersionFileIsAnErrorSayingWhy) {
  struct Case {
    const char* Text;
    const char* Message;
  };
  // 2147483648 is one above the largest 32-bit integer. A last Ver without Number is an error even
  // though an earlier one is complete, and an element named Version does not count as Ver.
  const Case cases[] = {
      {R"(<Ver Number="1.5" Explain="x"/>)", "The Number \"1.5\" of the last Ver element is not a 32-bit integer"},
      {R"(<Ver Number="2147483648" Explain="x"/>)", "is not a 32-bit integer"},
      {R"(<Ver Number="" Explain="x"/>)", "is not a 32-bit integer"},
      {R"(<Ver Number="- 1" Explain="x"/>)", "is not a 32-bit integer"},
      {R"(<Ver Number="0x10" Explain="x"/>)", "is not a 32-bit integer"},
      {R"(<Versions><Version Number="1" Explain="x"/></Versions>)", "The version file has no Ver element"},
      {R"(<V><Ver Number="1" Explain="x"/><Ver Explain="y"/></V>)", "The last Ver element has no Number attribute"},
      {R"(<Ver Number="1"/>)", "The last Ver element has no Explain attribute"},
      {R"(<Ver Number="1" Explain="x">)", "The version file is not well-formed XML"},
      {"", "The version file is not well-formed XML"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.Text);
    try {
      VersionFile::Parse(test.Text);
      ADD_FAILURE() << "parsed";
    } catch (const VersionFileError& error) {
      EXPECT_NE(std::string(error.what()).find(test.Message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace host

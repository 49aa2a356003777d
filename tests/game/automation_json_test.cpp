// The automation's JSON text: field order as written, no spaces, numbers
// with nine significant digits and no fraction when whole, strings escaped
// as JSON needs, so that a dump reads the same as it always has.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "automation/Json.h"

using automation::JsonWriter;

TEST(AutomationJson, FieldsKeepTheirOrderOnOneLineWithoutSpaces) {
    JsonWriter w;
    w.beginObject();
    w.key("t").value(1.5f);
    w.key("scene").value("MenuScene");
    w.key("layers").beginArray().value("PopLayer").value("PauseLayer").endArray();
    w.key("board").null();
    w.key("model").beginObject().key("zeta").value(1).key("alpha").value(true).endObject();
    w.key("rows").beginArray();
    for (int r = 0; r < 2; ++r) {
        w.beginArray();
        for (int c = 0; c < 3; ++c) w.value(r * 3 + c);
        w.endArray();
    }
    w.endArray();
    w.key("labels").beginArray().beginObject().key("text").value("A").key("x").value(500.0f).endObject().endArray();
    w.key("empty").beginObject().endObject();
    w.endObject();
    EXPECT_EQ(w.str(),
              R"({"t":1.5,"scene":"MenuScene","layers":["PopLayer","PauseLayer"],"board":null,)"
              R"("model":{"zeta":1,"alpha":true},"rows":[[0,1,2],[3,4,5]],"labels":[{"text":"A","x":500}],"empty":{}})");
}

TEST(AutomationJson, NumbersHaveNineSignificantDigits) {
    struct Case { double v; const char* text; };
    const Case cases[] = {
        {540.0, "540"},          {-3.0, "-3"},            {double(960.888916f), "960.888916"},
        {double(0.1f), "0.100000001"}, {1.0 / 3, "0.333333333"}, {-2.5, "-2.5"},
        {98.4000002, "98.4000002"}, {1e-5, "1e-05"},      {0.000123456789, "0.000123456789"},
        {123456.789, "123456.789"}, {std::nan(""), "null"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const Case& c : cases) {
        JsonWriter w;
        w.value(c.v);
        EXPECT_EQ(w.str(), c.text) << c.v;
    }
}

TEST(AutomationJson, StringsAreEscapedAndBadBytesReplaced) {
    JsonWriter w;
    w.beginArray().value(std::string("a\"b\\c\n\t\x01 中文")).value(std::string("x\xff" "y")).endArray();
    EXPECT_EQ(w.str(), "[\"a\\\"b\\\\c\\n\\t\\u0001 中文\",\"x\xEF\xBF\xBDy\"]");
    EXPECT_EQ(w.json()[0].get<std::string>(), "a\"b\\c\n\t\x01 中文") << "it reads back as written";
}

// Tests of the class-body map: which classes hold a place of a text, with
// namespaces, function bodies, literals, comments and conditionals around.
#include "quillet/run.h"
#include "quillet/scopes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The classes around the first "@" behind each marker "$n" of the text.
std::string At(const ScopeMap &Map, const char *pcszText, const char *pcszMark)
{
    const char *p = strstr(pcszText, pcszMark);
    EXPECT_NE(p, nullptr) << pcszMark;
    std::string str;
    for (const std::string &strName : Map.ClassesAt((size_t)(p - pcszText), 0, false))
        str += (str.empty() ? "" : "::") + strName;
    return str;
}

TEST(ScopeMap, ClassesAroundAPlace)
{
    QuilletRun run;
    const char *pcszText =
        "namespace ns {\n"
        "class API A : public B\n{\n"
        "  $a\n"
        "  void f() { if (x) { $f } }\n"
        "  struct In // the inner one\n  {\n    $in\n  };\n"
        "  const char *s = \"}\"; char c = '}'; int n = 1'000; /* } */ // }\n"
        "#if X\n  int g() {\n#else\n  int g(int y) {\n#endif\n    $g\n  }\n"
        "  $a2\n"
        "};\n"
        "typedef struct { int x; $anon } T;\n"
        "struct S s = { $init };\n"
        "}\n"
        "$top\n"
        "class Open {\n  $open\n";
    ScopeMap Map(run, pcszText, strlen(pcszText));
    EXPECT_EQ(At(Map, pcszText, "$a\n"), "A");
    EXPECT_EQ(At(Map, pcszText, "$f"), "A");
    EXPECT_EQ(At(Map, pcszText, "$in"), "A::In");
    EXPECT_EQ(At(Map, pcszText, "$g"), "A");
    EXPECT_EQ(At(Map, pcszText, "$a2"), "A");
    EXPECT_EQ(At(Map, pcszText, "$anon"), "");
    EXPECT_EQ(At(Map, pcszText, "$init"), "");
    EXPECT_EQ(At(Map, pcszText, "$top"), "");
    // a body that never closes holds nothing
    EXPECT_EQ(At(Map, pcszText, "$open"), "");
    // only bodies from a place on; the first of them left out
    const char *pIn = strstr(pcszText, "$in");
    const char *pA = strstr(pcszText, "class API");
    EXPECT_EQ(Map.ClassesAt((size_t)(pIn - pcszText), (size_t)(pA - pcszText), true),
              std::vector<std::string>{"In"});
    // the classes met are known by their qualified names
    EXPECT_TRUE(IsClassWithBody(run, "A"));
    EXPECT_TRUE(IsClassWithBody(run, "A::In"));
    EXPECT_FALSE(IsClassWithBody(run, "In"));
    EXPECT_FALSE(IsClassWithBody(run, "Open"));
    // another run has met none of them
    EXPECT_FALSE(IsClassWithBody(QuilletRun(), "A"));
}

// A body that a "}" closes without a ";" ends no class declaration, and
// bodies that never close are passed over on the way out, at any depth.
TEST(ScopeMap, BodiesWithoutTheirEnd)
{
    QuilletRun run;
    const char *pcszText =
        "namespace m {\nstruct N {\n  $n\n}\n}\n"
        "struct U {\n struct V {\n  struct W {\n   $w\n  };\n  $v\n };\n";
    ScopeMap Map(run, pcszText, strlen(pcszText));
    EXPECT_EQ(At(Map, pcszText, "$n"), "");
    EXPECT_FALSE(IsClassWithBody(run, "N"));
    EXPECT_EQ(At(Map, pcszText, "$w"), "V::W");
    EXPECT_EQ(At(Map, pcszText, "$v"), "V");
    const char *pW = strstr(pcszText, "$w");
    const char *pV = strstr(pcszText, "struct V");
    EXPECT_EQ(Map.ClassesAt((size_t)(pW - pcszText), (size_t)(pV - pcszText), true),
              std::vector<std::string>{"W"});
    EXPECT_TRUE(IsClassWithBody(run, "V::W"));
}

}   // namespace

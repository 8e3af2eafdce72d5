// Tests of what -p reads: enumerations of every form, the statements that
// are and are not prototypes, the values of defines, and one page for a
// function documented at its prototype and at its definition.
#include "quillet/prototypes.h"

#include <gtest/gtest.h>

#include <string>

#include "quillet/model.h"
#include "quillet/run.h"
#include "quillet/testsupport.h"

namespace {

// Enters the file into the run by hand. The constructor gets the run's current count as the file's
// number and the count is raised in the same expression, so two files made in one test get
// successive numbers. The tests keep the returned pointer and never delete it themselves.
QLSourceFile *NewFile(QuilletRun &run, const char *pcszName = "p.h")
{
    QLSourceFile *pFile = new QLSourceFile(run, pcszName, "", run.cSourceFiles++, nullptr);
    run.SourceFiles.Append(pFile);
    return pFile;
}

// The enumerators as "name=value:comment" joined by "|".
std::string Enumerators(const QLEnumeration *p)
{
    std::string str;
    for (const QLEnumeration::Enumerator &E : p->Enumerators)
    {
        // The separator depends on text already being there, so the first enumerator gets none in
        // front and no trailing one has to be cut off.
        if (!str.empty())
            str += "|";
        str += E.strName.c_str();
        // An empty value or comment leaves out its mark as well. An expected "Red|Green|Blue"
        // therefore also proves that no value and no comment was picked up.
        if (E.strValue.length())
            str += std::string("=") + E.strValue.c_str();
        if (E.strDescription.length())
            str += std::string(":") + E.strDescription.c_str();
    }
    return str;
}

// One row: a text for ParseEnumeration and what must come out of it. A row with a null name
// expects a refusal, and its other expectations are not looked at.
struct EnumCase
{
    const char *pcszText;      // behind the comment
    // The name in the code wins over the comment's title: the default comment says "E", yet the
    // first row expects "Color". The title counts only for an enumeration without a name, as in
    // the "Flags" row.
    const char *pcszName;      // null: nothing made
    const char *pcszKeyword;
    // Empty, not null, where no type is written: EXPECT_STREQ treats a null pointer and "" as
    // different.
    const char *pcszUnderlying;
    // In the form that Enumerators() gives. It is compared with a std::string, so it must not be
    // null in a row that has a name.
    const char *pcszEnumerators;
    // The line break behind the closing semicolon is still unread, so the first row expects "\nint
    // x;" and not "int x;".
    const char *pcszRest;      // what the walk reads next
    // Comes last and has a default, so that a row needs to give a comment only where the comment
    // itself matters.
    const char *pcszComment = "/*\n *@@ E:\n */";
};

// The rows fix where an enumerator ends: a comma inside F(1, 2) or ',' does not split, '}' does
// not close the list, and the trailing comma behind X_B adds no empty entry. For "typedef enum
// _LEVEL {...} LEVEL, *PLEVEL" the first typedef name is expected, neither the tag nor the pointer
// type.
const EnumCase G_aEnums[] = {
    {"\nenum Color { Red, Green, Blue };\nint x;", "Color", "enum", "", "Red|Green|Blue",
     "\nint x;"},
    {"\nenum class Mode : unsigned char\n{\n  Read = 1,   // may read\n  Write = 1 << 1 /* may write */\n};",
     "Mode", "enum class", "unsigned char", "Read=1:may read|Write=1 << 1:may write", ""},
    {"\nenum struct S : int { A = F(1, 2), B };", "S", "enum struct", "int", "A=F(1, 2)|B", ""},
    {"\ntypedef enum _LEVEL {\n  LOW,    ///< low\n  HIGH    /**< high */\n} LEVEL, *PLEVEL;",
     "LEVEL", "typedef enum", "", "LOW:low|HIGH:high", ""},
    {"\ntypedef enum { X_A = -1, X_B, } X;", "X", "typedef enum", "", "X_A=-1|X_B", ""},
    // comments above an enumerator, continued trailing comments, a
    // preprocessor line inside
    {"\nenum E {\n  // the first\n  // of all\n  E1,\n#ifdef MORE\n  E2,  // the second,\n       // continued\n#endif\n  E3\n};",
     "E", "enum", "", "E1:the first of all|E2:the second, continued|E3", ""},
    // without a name: the one on the comment's title line, or the first
    // enumerator's
    {"\nenum { ONE = 1, TWO };", "Flags", "enum", "", "ONE=1|TWO", "", "/*@@ Flags:\n */"},
    {"\nenum { ONE = 1, TWO };", "enum { ONE, ... }", "enum", "", "ONE=1|TWO", "", "/*@@added V1.0 */"},
    {"\nenum { ONLY };", "enum { ONLY }", "enum", "", "ONLY", "", "/* @@ */"},
    {"\nenum class Fwd : int;", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"\nenum Color c = Red;", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"\nenumerate(x);", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"\nenum Open { A,", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"\nenum Sep { COMMA = ',', BRACE = '}', QUOTE = '\\'' };", "Sep", "enum", "",
     "COMMA=','|BRACE='}'|QUOTE='\\''", ""},
    {"\nenum {};", nullptr, nullptr, nullptr, nullptr, nullptr, "/* @@ */"},
};

TEST(ParseEnumeration, Forms)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    for (const EnumCase &c : G_aEnums)
    {
        // All rows share the same assertions, so a failure's line number alone would not tell
        // which text failed.
        SCOPED_TRACE(c.pcszText);
        // ParseEnumeration moves the position through the pointer it is given. A copy for each row
        // keeps c.pcszText at the start for the comparison below.
        const char *pcszPos = c.pcszText;
        QLEnumeration *p = ParseEnumeration(pFile, nullptr, BSString(c.pcszComment), &pcszPos);
        if (!c.pcszName)
        {
            EXPECT_EQ(p, nullptr);
            // A refusal must leave the position where it was, so that the same text can still be
            // read as something else.
            EXPECT_EQ(pcszPos, c.pcszText);
            continue;
        }
        // Ends the whole test, not just this row, because the lines below dereference p.
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
        EXPECT_STREQ(p->strKeyword.c_str(), c.pcszKeyword);
        EXPECT_STREQ(p->strUnderlyingType.c_str(), c.pcszUnderlying);
        EXPECT_EQ(Enumerators(p), c.pcszEnumerators);
        EXPECT_STREQ(pcszPos, c.pcszRest);
        // Looks at the second character alone and leaves the first one open. Plain, class and
        // typedef forms must all have the same letter there.
        EXPECT_EQ(p->strOutputFile[1], 'e');
    }
}

TEST(ParseEnumeration, InAClassBody)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    // The scope is put before the name with "::", so "Shape" and "Kind" give "Shape::Kind". The
    // page body still shows the declaration as written, without the scope.
    BSString strScope("Shape");
    const char *pcsz = "\n    enum Kind { Round, Square };\n";
    QLEnumeration *p = ParseEnumeration(pFile, &strScope, BSString("/*@@ Kind: */"), &pcsz);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->strName.c_str(), "Shape::Kind");
    std::string strPage = CaptureFile([&](FILE *pPage) { p->WriteHTMLBody(pPage); });
    // 23 is the length of the expected text: 2 line breaks, 5 for the opening tag, 9 for "enum
    // Kind", 6 for the closing tag and 1 line break. What follows on the page is not compared.
    EXPECT_EQ(strPage.substr(0, 23), "\n\n<pre>enum Kind</pre>\n");
}

TEST(QLEnumeration, Page)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    // The comment stands behind the comma but on the line of F_A, so it belongs to F_A and not to
    // F_B.
    const char *pcsz = "\ntypedef enum _F { F_A = 1 << 2, // a & b\n F_B } F;";
    QLEnumeration *p = ParseEnumeration(pFile, nullptr, BSString("/*@@ F: */"), &pcsz);
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->QueryTypeName(), "enumeration");
    std::string strPage = CaptureFile([&](FILE *pPage) { p->WriteHTMLBody(pPage); });
    // The value is escaped ("<<" becomes "&lt;&lt;") while the comment goes out as it is, with its
    // bare "&". F_B has no comment and so gets no dd element.
    EXPECT_EQ(strPage,
              "\n\n<pre>typedef enum _F { ... } F</pre>\n"
              "\n<p><b>Enumerators:</b><dl>\n"
              "<dt><CODE>F_A = 1 &lt;&lt; 2</CODE>\n<dd>a & b\n"
              "<dt><CODE>F_B</CODE>\n"
              "\n</dl>");
}

// One statement for ParsePrototype and the name the function must get, or null if the statement
// must be refused.
struct PrototypeCase
{
    const char *pcszText;
    bool fInClass;             // walked in the body of class "Buffer"
    // The name carries the parameter types without their names and default values, and "(void)"
    // becomes "()". In a class, "Buffer::" comes first.
    const char *pcszName;      // null: no prototype
};

// Many rows come in pairs that differ in one point. "DECLARE_THING(x);" is refused as a macro
// call, while "Widget(const Widget &) = delete;" passes as a constructor even without a class. A
// plain comment between ")" and ";" is skipped, but one with a tag ends the attempt. Brackets and
// semicolons inside comments, character constants and strings must not end the parameter list.
const PrototypeCase G_aPrototypes[] = {
    {"\nint Parse(const char *psz);", false, "Parse(const char *)"},
    {"\nstatic Store* Default();\n", true, "Buffer::Default()"},
    {"\nconst Buffer &Get() const;", true, "Buffer::Get()"},
    {"\nvirtual int Get(int key) const = 0;", true, "Buffer::Get(int)"},
    {"\nBuffer(const Buffer &);", true, "Buffer::Buffer(const Buffer &)"},
    {"\n~Buffer();", true, "Buffer::~Buffer()"},
    {"\nint Size(int a, // the (first; only) one\n         int b);", false, "Size(int, int)"},
    {"\nint x;", false, nullptr},
    {"\nint x = f(3);", false, nullptr},
    {"\nint (*pfn)(int);", false, nullptr},
    {"\ntypedef int FN(int);", false, nullptr},
    {"\nusing F = int(int);", false, nullptr},
    {"\nDECLARE_THING(x);", false, nullptr},
    {"\nDECLARE_THING(x);", true, nullptr},
    {"\nOther(int a);", true, nullptr},
    {"\n_Static_assert(sizeof(int) == 4, \"int\");", false, nullptr},
    // constructors of a class whose body is not walked
    {"\nWidget(const Widget &) = delete;", false, "Widget(const Widget &)"},
    {"\nGTEST_DECLARE_string_(filter);", false, nullptr},
    // marks before the name belong to the return type
    {"\nSQLITE_API const char *sqlite3_sourceid(void);", false, "sqlite3_sourceid()"},
    {"\nstatic Store *Default();", true, "Buffer::Default()"},
    {"\n~Widget();", false, "~Widget()"},
    {"\nint f(int a) { return a; }", false, nullptr},
    {"\nint f(int a)\n/* a plain comment */ ;", false, "f(int)"},
    {"\nint f(int a)\n/* @@ g: a tagged one */ ;", false, nullptr},
    {"\nstruct X;", false, nullptr},
    // macros around the name and the parameter list
    {"\nextern NCURSES_EXPORT(int) addch (chtype c);", false, "addch(chtype)"},
    {"\nXMLPARSEAPI(XML_Parser)\nXML_ParserCreate(const XML_Char *encoding);", false,
     "XML_ParserCreate(const XML_Char *)"},
    {"\nNCURSES_EXPORT(int) COLOR_PAIR (int n);", false, "COLOR_PAIR(int)"},
    {"\nBZ_EXTERN int BZ_API(BZ2_bzRead) (int len);", false, "BZ_API(BZ2_bzRead)(int)"},
    {"\nZEXTERN int ZEXPORT deflate OF((z_streamp strm));", false, "deflate(z_streamp)"},
    {"\nint printf_like(const char *fmt) /* plain */ __attribute__((format(printf, 1, 2)));", false,
     "printf_like(const char *)"},
    {"\nstd::function<void(int)> Handler(int id);", false, "Handler(int)"},
    {"\nB& operator=(B const&) // no copies\n#if defined(CXX11)\n  = delete\n#endif\n  ;", true,
     "Buffer::operator=(B const&)"},
    {"\nvoid (*bzfree)(void *p);", true, nullptr},
    {"\nDECLARE_X(int) ;", false, nullptr},
    // operators and constructors of a class written in capitals
    {"\nint operator()(int a) const;", true, "Buffer::operator()(int)"},
    {"\nbool operator<(const Buffer &o) const;", true, "Buffer::operator<(const Buffer &)"},
    {"\nexplicit operator bool() const;", true, "Buffer::operator bool()"},
    {"\noperator const char *() const;", true, "Buffer::operator const char *()"},
    {"\nint Split(const char *psz, char c = '(', const char *sep = \";\");", false,
     "Split(const char *, char, const char *)"},
    // what stands between the comment and the prototype
    {"\npublic:\n    int Size() const;", true, "Buffer::Size()"},
    {"\nusing Fn = void (*)(int);\nint Call(Fn fn);", false, "Call(Fn)"},
    // parameters without names
    {"\nint addch(const chtype);", false, "addch(const chtype)"},
    {"\nvoid trace(const unsigned, int);", false, "trace(const unsigned, int)"},
    {"\nint put(struct node, unsigned n);", false, "put(struct node, unsigned)"},
    {"\nextern NCURSES_EXPORT_VAR(chtype) acs_map[];", false, nullptr},
    {"\nextern NCURSES_EXPORT_VAR(int) COLORS;", false, nullptr},
    {"\nint RUN_ALL_TESTS() GTEST_MUST_USE_RESULT_;", false, "RUN_ALL_TESTS()"},
};

TEST(ParsePrototype, Statements)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    QLClass *pClass = run.Add(new QLClass(pFile, "Buffer", "Buffer", ""));
    BSString strComment;
    // A constructor written in capitals looks just like a macro call. Here the last part of the
    // class name, "URL" of "Outer::URL", has to settle it. This stands outside the table because
    // the table's rows know only the class "Buffer".
    QLClass *pCaps = run.Add(new QLClass(pFile, "Outer::URL", "Outer::URL", ""));
    QLFunction *pCtor = ParsePrototype(pFile, pCaps, nullptr, strComment, "\nexplicit URL(int a = 0) noexcept;");
    ASSERT_NE(pCtor, nullptr);
    EXPECT_STREQ(pCtor->strName.c_str(), "Outer::URL::URL(int)");
    for (const PrototypeCase &c : G_aPrototypes)
    {
        SCOPED_TRACE(c.pcszText);
        QLFunction *p = ParsePrototype(pFile, c.fInClass ? pClass : nullptr, nullptr, strComment, c.pcszText);
        if (!c.pcszName)
        {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        EXPECT_STREQ(p->strName.c_str(), c.pcszName);
        EXPECT_TRUE(p->fPrototype);
        // Holds for each accepted row: no byte of value 1 may remain in the return type, whatever
        // macros stood around the name.
        EXPECT_EQ(strchr(p->strReturnRaw.c_str(), '\x01'), nullptr);
    }
}

struct MacroCase
{
    const char *pcszText;
    // Goes into the test as well: the QLDefine is made with this name before its value is read.
    const char *pcszName;
    const char *pcszParams;
    const char *pcszValue;
};

// A parameter list must follow the name without a blank, as in the C preprocessor: "MIN(a, b)" has
// parameters, while the "(X)" of "NEG (X)" is the value. The "//" inside the URL string starts no
// comment, continued lines keep their backslashes, and a text that is no define leaves both fields
// empty.
const MacroCase G_aMacros[] = {
    {"\n#define MAX 20\n", "MAX", "", "20"},
    {"\n#define MAX   (64 * 4)   // bytes\nint x;", "MAX", "", "(64 * 4)"},
    {"\n#define MIN(a, b) ((a) < (b) ? (a) : (b))\n", "MIN", "(a, b)", "((a) < (b) ? (a) : (b))"},
    {"\n#define URL \"http://x\" /* the site */\n", "URL", "", "\"http://x\""},
    {"\n#define SWAP(a,b) do { \\\n    t = a; a = b; b = t; \\\n  } while (0)\nint y;", "SWAP", "(a,b)",
     "do { \\\n    t = a; a = b; b = t; \\\n  } while (0)"},
    {"\n#ifndef GUARD_H\n#  define GUARD_H 1\n", "GUARD_H", "", "1"},
    {"\n#define NEG (X)\n", "NEG", "", "(X)"},
    {"\nint MAX = 3;", "MAX", "", ""},
};

TEST(ParsePrototype, CommentBehindTheSemicolon)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    BSString strComment;
    // The comment stands behind the semicolon but on the same line, and there is one parameter,
    // which gets it.
    QLFunction *p = ParsePrototype(pFile, nullptr, nullptr, strComment, "\nRING *ringCreate(unsigned cb);  // in: size\nint x;");
    ASSERT_NE(p, nullptr);
    // Must hold before First() is used below.
    ASSERT_EQ(p->Arguments.Count(), 1u);
    EXPECT_NE(strstr(p->Arguments.First()->strDescription.c_str(), "in: size"), nullptr);
    // The counterpart: after a line break the comment no longer belongs to the parameter, so the
    // description stays empty.
    p = ParsePrototype(pFile, nullptr, nullptr, strComment, "\nint f(int a);\n// not the parameter's\nint y;");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Arguments.First()->strDescription.length(), 0u);
}

TEST(ReadMacroValue, AsWritten)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pFile = NewFile(run);
    for (const MacroCase &c : G_aMacros)
    {
        SCOPED_TRACE(c.pcszText);
        QLDefine *p = run.Add(new QLDefine(pFile, c.pcszName));
        ReadMacroValue(p, c.pcszText);
        EXPECT_STREQ(p->strMacroParams.c_str(), c.pcszParams);
        EXPECT_STREQ(p->strValue.c_str(), c.pcszValue);
    }
    // The page shows name, parameters and value as one line, with "<" escaped.
    QLDefine *p = run.Add(new QLDefine(pFile, "MIN"));
    ReadMacroValue(p, "\n#define MIN(a, b) ((a) < (b))\n");
    EXPECT_EQ(CaptureFile([&](FILE *pPage) { WriteMacroDefinition(pPage, p); }),
              "\n\n<p><pre>MIN(a, b) ((a) &lt; (b))</pre>");
}

TEST(PlainFunctionName, MarksBeforeTheName)
{
    // Pairs of input and expected result. Marks go both at the very front and behind the last
    // "::", but the "*" of "operator*" is part of the name and stays.
    const char *aapcsz[][2] = {
        {"*Store::Open(const char *)", "Store::Open(const char *)"},
        {"Store::*Open(const char *)", "Store::Open(const char *)"},
        {"&A::B::**f(int &)", "A::B::f(int &)"},
        {"operator*(int)", "operator*(int)"},
        {"f()", "f()"},
    };
    for (auto &a : aapcsz)
        EXPECT_EQ(PlainFunctionName(BSString(a[0])), a[1]) << a[0];
}

TEST(MergePrototypes, DefinitionKeepsThePage)
{
    QuilletRun run;
    run.ulVerbosity = 0;
    QLSourceFile *pHeader = NewFile(run, "m.h");
    QLSourceFile *pSource = NewFile(run, "m.c");
    QLCategory *pTop = run.Add(new QLCategory("Top", nullptr, pHeader, ""));
    QLCategory *pSub = run.Add(new QLCategory("Sub", pTop, pHeader, ""));
    // Must be set before the prototypes are parsed: they are filed under the file's current
    // category, and the counts of pSub and pTop at the end rely on it.
    pHeader->pCurrentCategory = pSub;
    BSString strComment;
    QLFunction *pBoth = ParsePrototype(pHeader, nullptr, nullptr, strComment, "\nint Both(int a);");
    QLFunction *pOnly = ParsePrototype(pHeader, nullptr, nullptr, strComment, "\nint Only(int a);");
    ASSERT_TRUE(pBoth && pOnly);
    // The count is set by hand to match the two prototypes, so that the merge has something to
    // take one from.
    pHeader->cDeclarations = 2;
    // The parameter is called x here and a in the header. The two still have to meet, since the
    // names compared hold only types: "Both(int)".
    BSString strDecl("\nint Both(int x)\n{");
    QLFunction *pDefinition = QLFunction::CreateFunction(pSource, nullptr, strComment, strDecl);
    ASSERT_NE(pDefinition, nullptr);
    pSource->cDeclarations = 1;

    // From here on pBoth is not used any more, as the merge drops it in favour of the definition.
    MergePrototypes(run);
    ASSERT_EQ(run.Functions.Count(), 2u);
    // Only() has no definition, so its prototype stays and moves up to the first place.
    EXPECT_EQ(run.Functions.At(0), pOnly);
    EXPECT_EQ(run.Functions.At(1), pDefinition);
    EXPECT_EQ(run.Declarations.Count(), 2u);
    EXPECT_EQ(pHeader->Functions.Count(), 1u);
    EXPECT_EQ(pHeader->Declarations.Count(), 1u);
    // The prototype of Both() must vanish from the header's lists and also from its separate
    // count: 2 - 1 = 1.
    EXPECT_EQ(pHeader->cDeclarations, 1u);
    EXPECT_EQ(pSub->Declarations.Count(), 1u);
    EXPECT_EQ(pSub->cItems, 1u);
    EXPECT_EQ(pSub->cAllItems, 1u);
    // Top holds nothing itself. Its total covers the subcategory, so the removal has to be carried
    // up to the parent too.
    EXPECT_EQ(pTop->cAllItems, 1u);
}

} // namespace

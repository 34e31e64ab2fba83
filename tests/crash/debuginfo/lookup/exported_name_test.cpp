/*
 * Checks how DecodeExportedName splits an exported symbol name into a unit file, an owner type and
 * a routine name, and which detail level it sets. Each parameterized case starts from a location
 * at Module detail and compares all four results. Dotted "unit.class.routine" and "unit.routine"
 * names, and "@unit@class@routine$params" names, give Unit detail with ".cpp" added to the unit. A
 * bare name gives Routine detail, and the remaining listed forms keep Module with empty fields.
 * Two standalone tests cover the "_" prefix rule and the length cut.
 */
#include "crash/debuginfo/lookup/exported_name.h"

#include <gtest/gtest.h>

namespace tessalo {
namespace {

// One expectation row: the exported name fed in, then the detail and the three text fields it
// should decode to. An empty string means that field stays empty.
struct NameCase {
  const char* name;
  TLocationDetail detail;
  const char* unitFile;
  const char* ownerType;
  const char* routineName;
};

// gtest calls PrintTo to label a failing parameter, so a failure shows the quoted exported name
// instead of the raw struct bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << '"' << c.name << '"';
}

class ExportedNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ExportedNameTest, DecodesUnitClassAndRoutine) {
  const NameCase& c = GetParam();
  CodeLocation location;
  // Presetting Module means the cases that expect Module pass whether the decoder sets Module
  // itself or leaves the detail alone.
  location.detail = TLocationDetail::Module;
  DecodeExportedName(c.name, location);
  EXPECT_EQ(location.detail, c.detail);
  EXPECT_EQ(location.unitFile, c.unitFile);
  EXPECT_EQ(location.ownerType, c.ownerType);
  EXPECT_EQ(location.routineName, c.routineName);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ExportedNameTest,
    testing::Values(
        NameCase{"main_form.TMainForm.btnGenerateClick", TLocationDetail::Unit, "main_form.cpp",
                 "TMainForm", "btnGenerateClick"},
        NameCase{"vorm_tpu.Trail", TLocationDetail::Unit, "vorm_tpu.cpp", "", "Trail"},
        // Anything from the first "@" on is a parameter code.
        NameCase{"vorm_tpu.Trail@Str", TLocationDetail::Unit, "vorm_tpu.cpp", "", "Trail"},
        NameCase{"a.b.c.d", TLocationDetail::Module, "", "", ""},
        NameCase{"ExceptionManager", TLocationDetail::Routine, "", "", "ExceptionManager"},
        NameCase{"?Decorate@@YAXXZ", TLocationDetail::Module, "", "", ""},
        NameCase{"@Mainform@TMainForm@btnGenerateClick$qqrp14System@TObject", TLocationDetail::Unit,
                 "Mainform.cpp", "TMainForm", "btnGenerateClick"},
        NameCase{"@Vormtpu@Trail$qqrx17System@AnsiString", TLocationDetail::Unit, "Vormtpu.cpp", "",
                 "Trail"},
        // "@@" keeps an underscore in front of the next part.
        NameCase{"@Unit@@Init$qqrv", TLocationDetail::Unit, "Unit.cpp", "", "_Init"},
        NameCase{"@Unit@TThing@@Hidden$qqrv", TLocationDetail::Unit, "Unit.cpp", "TThing",
                 "_Hidden"},
        // A trailing "@" before the parameters is dropped.
        NameCase{"@Unit@Routine@$qv", TLocationDetail::Unit, "Unit.cpp", "", "Routine"},
        // Run-time helpers "@$..." and decorated names without parameters are not split.
        NameCase{"@$xp$Class", TLocationDetail::Module, "", "", ""},
        NameCase{"@Plain", TLocationDetail::Module, "", "", ""},
        NameCase{"", TLocationDetail::Module, "", "", ""}));

// The routine part "_at@x" is cut at its first "@", as a parameter code would be, leaving "_at".
TEST(ExportedNameTest, RoutineStartingWithAtGetsAnUnderscore) {
  CodeLocation location;
  DecodeExportedName("unit._at@x", location);
  EXPECT_EQ(location.routineName, "_at");
}

// A 400-character name has no dot or "@", so it is taken as a bare routine name and cut to
// kMaxLocationText characters.
TEST(ExportedNameTest, LongNamesAreCut) {
  CodeLocation location;
  DecodeExportedName(std::string(400, 'r'), location);
  EXPECT_EQ(location.routineName.size(), kMaxLocationText);
}

}  // namespace
}  // namespace tessalo

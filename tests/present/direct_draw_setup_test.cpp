/*
 * Checks SetUpDirectDraw against a fake device that answers from plain fields and records each
 * call by name. A test first fills those fields, then runs the set-up through the fixture, and
 * last compares three things: the returned outcome and sizes, the recorded calls, and the text the
 * set-up logged to the settings file. The desktop's depth steers the path: 16, 24 and 32 bits go
 * straight on to the surfaces, 8 bits goes through the list of modes, and other depths end in GDI.
 * The parameterised test makes one step fail at a time.
 */
#include "present/direct_draw_setup.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_direct_draw.h"
#include "settings/settings.h"
#include "support/test_platform.h"

namespace lumio::test {
namespace {

class SetUpTest : public ::testing::Test {
 protected:
  DirectDrawSetUp SetUp(int clientWidth = 640, int clientHeight = 480, int depth = 8) {
    return SetUpDirectDraw(device_, *platform_, clientWidth, clientHeight, depth);
  }
  std::string Logged(const std::string& key) {
    return platform_->ReadProfileText(kSettingsSection, key, "<none>", kSettingsFile, 260);
  }
  bool Called(const std::string& name) const {
    for (const std::string& call : device_.calls) {
      if (call == name) return true;
    }
    return false;
  }

  // folder_ has to stay declared before platform_: members are initialised in declaration order
  // and the platform is built from the folder's path. Destruction runs the other way, so the
  // platform goes before its folder.
  TempFolder folder_;
  std::unique_ptr<Platform> platform_ = MakeSystemPlatform(folder_.Native());
  FakeDirectDraw device_;
};

TEST_F(SetUpTest, ThirtyTwoBitDesktopIsReadyWithoutAModeSwitch) {
  // Larger than the 1024x768 client area passed below, so the sizes checked can only have come
  // from the display mode.
  device_.mode = {1280, 1024, 32};
  const DirectDrawSetUp s = SetUp(1024, 768, 32);
  EXPECT_EQ(s.outcome, DirectDrawOutcome::Ready);
  EXPECT_EQ(s.result, 1u);
  EXPECT_EQ(s.screenWidth, 1280);  // SW and SH follow the display mode
  EXPECT_EQ(s.screenHeight, 1024);
  EXPECT_EQ(s.depth, 32);
  EXPECT_EQ(device_.backWidth, 1280u);
  EXPECT_EQ(device_.backHeight, 1024u);
  // The whole list is compared, so an extra, missing or reordered call fails. No mode is listed or
  // set between GetDisplayMode and CreatePrimarySurface.
  const std::vector<std::string> steps{"LoadDirectDrawLibrary",
                                       "FindCreateFunction",
                                       "CreateDirectDraw",
                                       "SetCooperativeLevel",
                                       "GetCaps",
                                       "GetDisplayMode",
                                       "CreatePrimarySurface",
                                       "GetPrimaryFormat",
                                       "FillPrimarySurface",
                                       "CreateBackSurface",
                                       "FillBackSurface",
                                       "GetBackSurfaceCaps"};
  EXPECT_EQ(device_.calls, steps);
  EXPECT_EQ(Logged("Blitter"), "hardware");
  EXPECT_EQ(Logged("Surface"), "video");
  // The fake does report 16-bit masks here; at 32 bits they must not be logged.
  EXPECT_EQ(Logged("Position16.R:G:B"), "<none>");
  EXPECT_EQ(Logged("EnumModes1"), "<none>");
}

TEST_F(SetUpTest, BlitterAndSurfacePlacementAreLoggedAsTheDriverReports) {
  device_.caps = 0x3F;  // every bit but the blitter's
  // The additional bit 0x40 means that comparing the whole value with the flag would not do; the
  // flag has to be tested on its own.
  device_.backCaps = kSurfaceSystemMemory | 0x40;
  device_.mode = {800, 600, 24};
  EXPECT_EQ(SetUp().outcome, DirectDrawOutcome::Ready);
  EXPECT_EQ(Logged("Blitter"), "no");
  EXPECT_EQ(Logged("Surface"), "system");
}

struct Format16LogCase {
  PixelMasks masks;
  const char* positions;
  const char* widths;
};

TEST_F(SetUpTest, SixteenBitDisplayLogsItsFormat) {
  // A position is the mask's lowest set bit and a width its number of set bits: 0x07E0 covers bits
  // 5 to 10, giving 5 and 6, while 0x03E0 covers bits 5 to 9, giving 5 and 5. Both passes write
  // the same keys, so the second also shows that old values are replaced.
  for (const Format16LogCase& c : {Format16LogCase{{0xF800, 0x07E0, 0x001F}, "11:5:0", "5:6:5"},
                                   Format16LogCase{{0x7C00, 0x03E0, 0x001F}, "10:5:0", "5:5:5"}}) {
    device_.mode = {1024, 768, 16};
    device_.masks = c.masks;
    const DirectDrawSetUp s = SetUp();
    EXPECT_EQ(s.outcome, DirectDrawOutcome::Ready);
    EXPECT_EQ(Logged("Position16.R:G:B"), c.positions);
    EXPECT_EQ(Logged("Bits16.R:G:B"), c.widths);
    EXPECT_EQ(s.format.green.Width(), AnalyseFormat16(c.masks).green.Width());
  }
}

// A 16-bit desktop is already presentable: the driver's larger and deeper modes are not even
// listed.
TEST_F(SetUpTest, SixteenBitDesktopKeepsItsModeWithoutListingModes) {
  device_.mode = {1024, 768, 16};
  device_.modes = {{1024, 768, 16}, {1600, 1200, 32}};
  const DirectDrawSetUp s = SetUp(1024, 768, 16);
  EXPECT_EQ(s.outcome, DirectDrawOutcome::Ready);
  EXPECT_EQ(s.screenWidth, 1024);
  EXPECT_EQ(s.screenHeight, 768);
  EXPECT_EQ(s.depth, 16);
  EXPECT_EQ(device_.backWidth, 1024u);
  EXPECT_FALSE(Called("EnumDisplayModes"));
  EXPECT_FALSE(Called("SetDisplayMode"));
  EXPECT_EQ(Logged("EnumModes1"), "<none>");
}

TEST_F(SetUpTest, EightBitDesktopSwitchesToTheLastOfTheChain) {
  device_.mode = {640, 480, 8};
  // The first mode is too shallow, the second is taken, and the third replaces it because it is
  // larger. The fourth is deeper but smaller than 800x600, so it does not replace it.
  device_.modes = {{640, 480, 8}, {640, 480, 16}, {800, 600, 16}, {640, 480, 32}};
  const DirectDrawSetUp s = SetUp(640, 480, 8);
  EXPECT_EQ(s.outcome, DirectDrawOutcome::Ready);
  EXPECT_EQ(device_.modeSet.width, 800u);
  EXPECT_EQ(device_.modeSet.height, 600u);
  EXPECT_EQ(device_.modeSet.bits, 16u);
  EXPECT_EQ(s.screenWidth, 800);
  EXPECT_EQ(s.screenHeight, 600);
  EXPECT_EQ(s.depth, 16);
  EXPECT_EQ(device_.backWidth, 800u);
  // Keys are numbered from 1 in the order listed, and modes that are not chosen are logged too.
  EXPECT_EQ(Logged("EnumModes1"), "640x480x8");
  EXPECT_EQ(Logged("EnumModes3"), "800x600x16");
  EXPECT_EQ(Logged("EnumModes4"), "640x480x32");
  EXPECT_EQ(Logged("EnumModes5"), "<none>");
  // The desktop began at 8 bits, so this entry shows that the format is examined according to the
  // depth after the switch.
  EXPECT_EQ(Logged("Position16.R:G:B"), "11:5:0");
}

TEST_F(SetUpTest, WithoutAModeOfSixteenBitsTheSizeIsKeptAndGdiIsUsed) {
  device_.mode = {640, 480, 8};
  device_.modes = {{640, 480, 8}, {800, 600, 4}};
  // With a client area of 0x0, the expected 640x480 can only be the desktop's own size.
  const DirectDrawSetUp s = SetUp(0, 0, 8);
  EXPECT_EQ(s.outcome, DirectDrawOutcome::UseGdi);
  // Falling back to GDI for want of a mode is not an error: the result is 1 and the library counts
  // as present, unlike the failures tested below.
  EXPECT_EQ(s.result, 1u);
  EXPECT_FALSE(s.libraryMissing);
  EXPECT_EQ(s.screenWidth, 640);
  EXPECT_EQ(s.screenHeight, 480);
  EXPECT_FALSE(Called("SetDisplayMode"));
  EXPECT_FALSE(Called("CreatePrimarySurface"));
  EXPECT_EQ(device_.calls.back(), "ReleaseForGdi");
  EXPECT_EQ(Logged("EnumModes2"), "800x600x4");
}

TEST_F(SetUpTest, DepthsOtherThanSixteenTwentyFourAndThirtyTwoAreLeftToGdi) {
  // 18 lies between two accepted depths and 64 above them all, so a plain "at least 16" test would
  // wrongly let both through.
  for (uint32_t bits : {16u + 2u, 64u}) {
    // The device is shared by both passes; clearing the record lets each be judged by its own
    // calls.
    device_.calls.clear();
    device_.mode = {1024, 768, bits};
    const DirectDrawSetUp s = SetUp();
    EXPECT_EQ(s.outcome, DirectDrawOutcome::UseGdi) << bits;
    EXPECT_FALSE(Called("EnumDisplayModes")) << bits;
    EXPECT_EQ(device_.calls.back(), "ReleaseForGdi") << bits;
  }
}

struct FailureCase {
  const char* call;    // the device call that fails
  const char* logKey;  // the step it is logged under
  DirectDrawOutcome outcome;
  // Must lead to the failing call: only the 8-bit rows reach EnumDisplayModes and SetDisplayMode,
  // which deeper desktops skip.
  uint32_t depth;  // of the desktop
};

class SetUpFailureTest : public SetUpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SetUpFailureTest, FailingStepIsLoggedAndEndsTheSetUp) {
  const FailureCase& c = GetParam();
  device_.failing = c.call;
  device_.failCode = 0x8876017C;
  device_.mode = {640, 480, c.depth};
  device_.modes = {{800, 600, 16}};
  const DirectDrawSetUp s = SetUp(1024, 768, 8);
  EXPECT_EQ(s.outcome, c.outcome);
  EXPECT_EQ(Logged(c.logKey), "8876017c");
  // This also rules out ReleaseForGdi, even in the rows whose outcome is UseGdi.
  EXPECT_EQ(device_.calls.back(), c.call);  // nothing after the failing call
  EXPECT_EQ(s.libraryMissing, c.outcome == DirectDrawOutcome::UseGdi);
  // Only a failed listing of modes hands the driver's code back as the result; the other steps
  // give 0 and leave the code in the log.
  EXPECT_EQ(s.result, std::string(c.call) == "EnumDisplayModes" ? 0x8876017Cu : 0u);
  // The placement is logged from the answer of GetBackSurfaceCaps, the last step, so no failing
  // row gets that far.
  EXPECT_EQ(Logged("Surface"), "<none>");
}

// The call's name becomes the test's name, so it must be unique among the rows and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, SetUpFailureTest,
    ::testing::Values(
        FailureCase{"LoadDirectDrawLibrary", "LoadLibrary", DirectDrawOutcome::UseGdi, 32},
        FailureCase{"FindCreateFunction", "GetProcAddress", DirectDrawOutcome::UseGdi, 32},
        FailureCase{"CreateDirectDraw", "DirectDrawCreate", DirectDrawOutcome::DestroyWindow, 32},
        FailureCase{"SetCooperativeLevel", "SetCooperativeLevel", DirectDrawOutcome::DestroyWindow,
                    32},
        FailureCase{"GetCaps", "GetCaps", DirectDrawOutcome::DestroyWindow, 32},
        FailureCase{"GetDisplayMode", "GetDisplayMode", DirectDrawOutcome::DestroyWindow, 32},
        FailureCase{"EnumDisplayModes", "EnumDisplayModes", DirectDrawOutcome::DestroyWindow, 8},
        FailureCase{"SetDisplayMode", "SetDisplayMode", DirectDrawOutcome::DestroyWindow, 8},
        FailureCase{"CreatePrimarySurface", "CreateSurface1", DirectDrawOutcome::DestroyWindow, 16},
        FailureCase{"GetPrimaryFormat", "GetSurfaceDesc1", DirectDrawOutcome::DestroyWindow, 16},
        FailureCase{"FillPrimarySurface", "Blt1", DirectDrawOutcome::DestroyWindow, 16},
        FailureCase{"CreateBackSurface", "CreateSurface2", DirectDrawOutcome::DestroyWindow, 24},
        FailureCase{"FillBackSurface", "Blt2", DirectDrawOutcome::DestroyWindow, 24},
        FailureCase{"GetBackSurfaceCaps", "GetSurfaceDesc2", DirectDrawOutcome::DestroyWindow, 32}),
    [](const auto& testInfo) { return std::string(testInfo.param.call); });

TEST_F(SetUpTest, MissingLibraryKeepsTheWindowsSize) {
  device_.failing = "LoadDirectDrawLibrary";
  device_.failCode = 0x7e;  // the module was not found
  const DirectDrawSetUp s = SetUp(1024, 768, 32);
  EXPECT_EQ(Logged("LoadLibrary"), "7e");
  EXPECT_EQ(s.screenWidth, 1024);
  EXPECT_EQ(s.screenHeight, 768);
  // The display mode was never asked for, so the size above is the client area's.
  EXPECT_EQ(device_.calls.size(), 1u);
}

}  // namespace
}  // namespace lumio::test

/*
 * Draws contact sheets of the game's pictures through harness::drawContactSheet() and checks both
 * the returned result and the PNG on disk. The real assets are drawn once and that result is
 * shared by the suite, while the broken-asset tests build temporary resource folders and draw from
 * those. Pictures are matched by asset path plus name against a list written out here. Item
 * rectangles are in sheet points with the origin at the bottom left, so reading pixels back means
 * flipping rows.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "harness/ContactSheet.h"

namespace fs = std::filesystem;

namespace {

// Pixels of a written sheet, RGBA, read back the way any viewer would.
class SheetImage {
public:
    // Converting to RGBA32 puts the bytes in red, green, blue, alpha order whatever the file's own
    // format, which pixelsUnlike() relies on. The conversion makes a new surface, so the loaded
    // one is freed here. If loading or converting fails, _surface stays null and ok() is false.
    explicit SheetImage(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~SheetImage() {
        if (_surface) SDL_FreeSurface(_surface);
    }
    // The surface is owned, so a copy would free it a second time.
    SheetImage(const SheetImage&) = delete;
    SheetImage& operator=(const SheetImage&) = delete;

    bool ok() const { return _surface != nullptr; }
    int width() const { return _surface ? _surface->w : 0; }
    int height() const { return _surface ? _surface->h : 0; }

    // Pixels inside `area` (sheet points, origin bottom left) that differ clearly from `background`.
    int pixelsUnlike(const eng::Rect& area, const uint8_t background[3]) const {
        int count = 0;
        for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
            for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
                // Image rows count down from the top: at height 2000, y = 0 is row 1999.
                const int row = height() - 1 - y;
                // Points outside the image are skipped, so an area entirely off the sheet counts
                // 0.
                if (x < 0 || row < 0 || x >= width() || row >= height()) continue;
                // Rows are stepped by pitch, not by width times 4, because a surface may pad its
                // rows.
                const auto* px = static_cast<const uint8_t*>(_surface->pixels) + row * _surface->pitch + x * 4;
                const int diff = std::abs(px[0] - background[0]) + std::abs(px[1] - background[1]) +
                                 std::abs(px[2] - background[2]);
                // The three colour differences are summed and alpha is ignored. Against 59, 64, 77
                // a pixel of 70, 75, 88 differs by 33 and is not counted, while 75, 80, 93 differs
                // by 48 and is.
                count += diff > 40;
            }
        }
        return count;
    }

private:
    SDL_Surface* _surface = nullptr;
};

std::string resources() { return MELONADE_RESOURCE_DIR; }

// ctest runs every test in its own process, in parallel: each process writes its sheets into a
// folder of its own, removed when its tests are done.
class SheetFolder : public ::testing::Environment {
public:
    // The folder is made on the first call and the same path is returned from then on, so a writer
    // never has to create it.
    static const fs::path& path() {
        static const fs::path dir = [] {
            const fs::path made = fs::path(MELONADE_BINARY_DIR) / ("sheets_" + std::to_string(::getpid()));
            fs::create_directories(made);
            return made;
        }();
        return dir;
    }
    // Runs after the last test of the process. It calls path() too, so a process that wrote no
    // sheet makes an empty folder and removes it at once.
    void TearDown() override { fs::remove_all(path()); }
};
::testing::Environment* const kSheetFolder = ::testing::AddGlobalTestEnvironment(new SheetFolder);

std::string outputPath(const std::string& name) { return (SheetFolder::path() / name).string(); }

std::string join(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines) out << "\n  " << line;
    return out.str();
}

// Returns the first match, or null if there is none. The pointer leads into result.items, so it
// must not be used after the result is gone.
const harness::ContactSheetItem* findItem(const harness::ContactSheetResult& result, const std::string& asset,
                                          const std::string& name) {
    for (const harness::ContactSheetItem& item : result.items)
        if (item.asset == asset && item.name == name) return &item;
    return nullptr;
}

// What the game loads, named independently of how the sheet finds it.
std::vector<std::pair<std::string, std::string>> expectedPictures() {
    // The list comes to 162 entries: 15 fruit times 7 parts, 1 for zhadan, 4 super fruit times 7
    // parts, 2 cats times 5 animations times 2 skins, 4 effects and 4 frames. The empty part
    // stands for the name without a suffix, so boluo gives "boluo.png" and then "boluo_1a.png".
    std::vector<std::pair<std::string, std::string>> expected;
    const char* const parts[] = {"", "_1a", "_1b", "_2a", "_2b", "_2c", "_2d"};
    const char* const fruit[] = {"boluo",  "caomei",   "chengzi",  "huolongguo", "lizi",
                                 "mangguo", "mihoutao", "pingguo",  "putao",      "qingpingg",
                                 "shiliu",  "taozi",    "xiangjiao", "xigua",     "yezi"};
    for (const char* f : fruit)
        for (const char* part : parts)
            expected.emplace_back("fruit/scheme2/fruitscheme2.plist", std::string(f) + part + ".png");
    expected.emplace_back("fruit/scheme2/fruitscheme2.plist", "zhadan.png");
    // Here "_super" goes before the part, as in "lizi_super_1a.png".
    for (const char* f : {"huolongguo", "lizi", "shiliu", "xiangjiao"})
        for (const char* part : parts)
            expected.emplace_back("fruit/scheme2/superfruit.plist", std::string(f) + "_super" + part + ".png");
    // Skeletons are named by animation and skin, as in "stand/default", because one file yields
    // several pictures.
    for (const char* cat : {"wushi", "niuzai"})
        for (const char* animation : {"stand", "attack1", "attack2", "bruise1", "bruise2"})
            for (const char* skin : {"default", "1"})
                expected.emplace_back(std::string("warrior/") + cat + "/" + cat + ".json",
                                      std::string(animation) + "/" + skin);
    for (const char* effect : {"daoguang", "kaiqiang", "baozha1", "baozha2"})
        expected.emplace_back(std::string("specially_effect/") + effect + "/skeleton.json", "animation/1");
    for (const char* frame : {"texiao_bingdong.png", "double.png", "disco_ball.png", "disco_light.png"})
        expected.emplace_back("specially_effect/superEvent/superEffectSprite.plist", frame);
    return expected;
}

// The png argument is a bare file name, which is placed in the process's own folder. A test that
// reads the sheet back must build the path with outputPath() and the same name.
harness::ContactSheetResult drawSheet(const std::string& resourceRoot, const std::string& png, int density = 1) {
    harness::ContactSheetOptions options;
    options.resourceRoot = resourceRoot;
    options.outputPng = outputPath(png);
    options.density = density;
    return harness::drawContactSheet(options);
}

// The real assets, drawn once for the whole suite.
class ContactSheetOfGameAssets : public ::testing::Test {
protected:
    // googletest calls this before the first test of the suite and TearDownTestSuite() after the
    // last, so result() may be dereferenced only in between. The PNG stays on disk meanwhile, and
    // tests reopen it by name.
    static void SetUpTestSuite() {
        _result = std::make_unique<harness::ContactSheetResult>(drawSheet(resources(), "contact_sheet_test.png"));
    }
    static void TearDownTestSuite() { _result.reset(); }

    static const harness::ContactSheetResult& result() { return *_result; }

private:
    static std::unique_ptr<harness::ContactSheetResult> _result;
};

std::unique_ptr<harness::ContactSheetResult> ContactSheetOfGameAssets::_result;

TEST_F(ContactSheetOfGameAssets, WritesTheFrameWithNoLoaderComplaints) {
    // Being written and being ok are separate: a sheet with missing assets is still written, so
    // both are checked.
    EXPECT_TRUE(result().written);
    EXPECT_TRUE(result().problems.empty()) << join(result().problems);
    EXPECT_TRUE(result().ok());
    SheetImage image(outputPath("contact_sheet_test.png"));
    ASSERT_TRUE(image.ok());
    EXPECT_EQ(image.width(), 1600);
    EXPECT_EQ(image.height(), 2000);
}

TEST_F(ContactSheetOfGameAssets, ShowsEveryPictureTheGameLoads) {
    for (const auto& [asset, name] : expectedPictures()) {
        const harness::ContactSheetItem* item = findItem(result(), asset, name);
        // A fatal check, because the lines below dereference item. Items on the sheet that are not
        // in the expected list do not fail the test.
        ASSERT_NE(item, nullptr) << asset << " " << name << " is not on the sheet";
        EXPECT_TRUE(item->loaded) << asset << " " << name;
        EXPECT_GT(item->bounds.size.width, 0) << asset << " " << name;
        EXPECT_GT(item->bounds.size.height, 0) << asset << " " << name;
    }
}

TEST_F(ContactSheetOfGameAssets, EachPictureSitsInItsOwnTileAndDrawsThere) {
    SheetImage image(outputPath("contact_sheet_test.png"));
    ASSERT_TRUE(image.ok());
    // Has to match the colour the sheet paints its tiles with; otherwise bare tile would count as
    // picture in the blank check below.
    const uint8_t tile[3] = {59, 64, 77};
    std::set<std::pair<int, int>> corners;
    for (const harness::ContactSheetItem& item : result().items) {
        const std::string what = item.asset + " " + item.name;
        const std::pair<int, int> corner(static_cast<int>(item.cell.getMinX()), static_cast<int>(item.cell.getMinY()));
        // insert() reports false when an earlier item already had this corner. Corners are cut to
        // whole points, so tiny float differences cannot hide a shared tile.
        EXPECT_TRUE(corners.insert(corner).second) << what << " shares its tile";
        const eng::Vec2 centre(item.bounds.getMidX(), item.bounds.getMidY());
        // Only the centre has to lie in the tile, so a picture whose bounds reach past the edge
        // still passes.
        EXPECT_TRUE(item.cell.containsPoint(centre)) << what << " is drawn outside its tile";
        EXPECT_GE(item.cell.getMinY(), 0) << what << " is below the frame";
        EXPECT_LE(item.cell.getMaxX(), image.width()) << what << " is right of the frame";
        // Above the caption strip, something other than the bare tile must show.
        const eng::Rect picture(item.cell.getMinX() + 4, item.cell.getMinY() + 18, item.cell.size.width - 8,
                                item.cell.size.height - 22);
        // The area leaves 4 points free at the left, right and top and 18 at the bottom, so a 100
        // by 100 tile is searched over 92 by 78. At least 30 pixels must stand out.
        EXPECT_GE(image.pixelsUnlike(picture, tile), 30) << what << " left its tile blank";
    }
}

// A resource folder that links to the real assets, except for the files a test replaces.
class ResourceCopy {
public:
    // Clears what an interrupted run may have left, then starts empty. The name is not tied to the
    // process, so tests that may run in parallel each need a name of their own.
    explicit ResourceCopy(const std::string& name) : _root(fs::path(MELONADE_BINARY_DIR) / name) {
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    ~ResourceCopy() {
        // The overload with an error code is used because an exception leaving a destructor would
        // end the process.
        std::error_code ignored;
        fs::remove_all(_root, ignored);
    }
    ResourceCopy(const ResourceCopy&) = delete;
    ResourceCopy& operator=(const ResourceCopy&) = delete;

    // Every file of the real resources, each a link, and a plain copy of `edited` to be rewritten.
    void mirror(const std::string& edited) {
        const fs::path source(resources());
        // The iterator yields a directory before its contents, so the parent folder exists when a
        // file inside it is linked.
        for (const auto& entry : fs::recursive_directory_iterator(source)) {
            const fs::path relative = fs::relative(entry.path(), source);
            if (entry.is_directory()) {
                fs::create_directories(_root / relative);
            } else if (relative == edited) {
                // The edited file has to be a real copy: writing through a link would change the
                // game's own asset.
                fs::copy_file(entry.path(), _root / relative);
            } else {
                fs::create_symlink(entry.path(), _root / relative);
            }
        }
    }

    // Replaces the first occurrence only, and expects mirror() to have made the file a copy. If
    // the text is missing, the assertion leaves this method before anything is written, but the
    // calling test carries on.
    void replaceText(const std::string& file, const std::string& from, const std::string& to) {
        const fs::path path = _root / file;
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is opened again and truncated for writing.
        in.close();
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from << " not in " << file;
        text.replace(at, from.size(), to);
        std::ofstream(path, std::ios::trunc) << text;
    }

    std::string root() const { return _root.string(); }

private:
    fs::path _root;
};

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// The 2x set has the same frame names, sizes in points and anchors: every picture drawn from it
// lands exactly where its 1x twin does, on a sheet of twice the pixels.
TEST_F(ContactSheetOfGameAssets, TheTwoTimesSetDrawsEveryPictureWhereTheOneTimesSetDoes) {
    const harness::ContactSheetResult dense = drawSheet(resources(), "contact_sheet_2x.png", 2);
    EXPECT_TRUE(dense.ok()) << join(dense.problems);
    // Fatal, because the loop reads both lists by the same index.
    ASSERT_EQ(dense.items.size(), result().items.size());
    for (std::size_t i = 0; i < dense.items.size(); ++i) {
        const harness::ContactSheetItem& got = dense.items[i];
        const harness::ContactSheetItem& base = result().items[i];
        const std::string what = got.asset + " " + got.name;
        // Items are paired by position, so this also requires both sheets to list their pictures
        // in the same order.
        EXPECT_EQ(got.asset + got.name, base.asset + base.name);
        // Shows that the two sheets really used different sets; otherwise equal bounds would prove
        // nothing.
        EXPECT_EQ(base.density, 1.0f) << what;
        EXPECT_EQ(got.density, 2.0f) << what;
        for (const auto& [a, b] : {std::pair(got.bounds.getMinX(), base.bounds.getMinX()),
                                   std::pair(got.bounds.getMinY(), base.bounds.getMinY()),
                                   std::pair(got.bounds.size.width, base.bounds.size.width),
                                   std::pair(got.bounds.size.height, base.bounds.size.height)})
            EXPECT_NEAR(a, b, 0.01) << what;
    }
    SheetImage image(outputPath("contact_sheet_2x.png"));
    ASSERT_TRUE(image.ok());
    // Twice the 1600 by 2000 of the sheet at density 1.
    EXPECT_EQ(image.width(), 3200);
    EXPECT_EQ(image.height(), 4000);
}

TEST(ContactSheetOfBrokenAssets, EmptyResourceFolderIsReportedNotCrashedOn) {
    ResourceCopy empty("sheet_empty_resources");
    // mirror() is not called, so the folder has no files at all. Missing assets must become
    // problem lines and must not stop the sheet from being written.
    const harness::ContactSheetResult result = drawSheet(empty.root(), "contact_sheet_empty.png");

    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(mentions(result.problems, "fruit/scheme2/fruitscheme2.plist")) << join(result.problems);
    EXPECT_TRUE(mentions(result.problems, "warrior/wushi/wushi.json")) << join(result.problems);
    EXPECT_TRUE(mentions(result.problems, "specially_effect/superEvent/superEffectSprite.plist"))
        << join(result.problems);
    // Whatever is still listed has to be marked as not loaded and have no width.
    for (const harness::ContactSheetItem& item : result.items) {
        EXPECT_FALSE(item.loaded) << item.asset << " " << item.name;
        EXPECT_EQ(item.bounds.size.width, 0) << item.asset << " " << item.name;
    }
}

TEST(ContactSheetOfBrokenAssets, AtlasWithoutARegionIsNamedAndTheRestStillLoads) {
    ResourceCopy copy("sheet_broken_atlas");
    copy.mirror("warrior/wushi/wushi.atlas");
    // The line breaks in the search text make it match a whole line, so a longer name containing
    // head_dead is left alone. The skeleton file is only linked and keeps its old reference, which
    // the atlas no longer answers.
    copy.replaceText("warrior/wushi/wushi.atlas", "\nhead_dead\n", "\nhead_gone\n");
    const harness::ContactSheetResult result = drawSheet(copy.root(), "contact_sheet_broken_atlas.png");

    EXPECT_TRUE(result.written);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(mentions(result.problems, "head_dead")) << join(result.problems);
    // Together with the loaded niuzai item below, this shows that the fault stays with one cat.
    EXPECT_FALSE(mentions(result.problems, "niuzai")) << join(result.problems);
    const harness::ContactSheetItem* niuzai = findItem(result, "warrior/niuzai/niuzai.json", "stand/1");
    ASSERT_NE(niuzai, nullptr);
    EXPECT_TRUE(niuzai->loaded);
}

}  // namespace

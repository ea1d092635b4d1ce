// The picture tool on tiny sources: where pictures land, what errors say, what is written.
#include "render.hpp"
#include "rig.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>

using namespace assetgen;

namespace {

// Gives each test its own folder on disk with an empty group g, plus helpers to write sources and
// render a picture from them. The process id and test name in the path keep tests running at the
// same time apart.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("assetgen_pictures_test_" + std::to_string(getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id and test name may have left.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "g");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Replaces an existing file, which tests use to change a source halfway. The temporary stream
    // closes at the end of the statement, so the text is on disk before the tool reads it.
    void write(const fs::path& rel, const std::string& text) {
        fs::create_directories((m_dir / rel).parent_path());
        std::ofstream(m_dir / rel) << text;
    }

    // Renders picture 1 of group g's manifest.
    Surface render(const std::string& manifest, std::vector<std::string>* warnings = nullptr,
                   const std::string& picture = "") {
        write("g/pictures.json", manifest);
        // Kept in a member because the picture is a reference into the manifest. The next call
        // replaces it.
        m_manifest = std::make_unique<Manifest>(loadManifest("g", m_dir / "g"));
        std::vector<const Manifest*> all{m_manifest.get()};
        // A new cache per call means that an SVG rewritten between two renders is read again.
        SvgCache cache(m_dir / "twemoji");
        std::vector<std::string> w;
        // A given name picks that picture instead of the first. It has to exist in the manifest,
        // as the result of find is dereferenced unchecked.
        const Picture& pic = picture.empty() ? m_manifest->pictures.front() : *m_manifest->find(picture);
        Surface s = renderPicture(pic, *m_manifest, all, cache, w);
        // Replaces the caller's list rather than adding to it, so one vector can serve several
        // renders.
        if (warnings) *warnings = w;
        return s;
    }

    fs::path m_dir;
    std::unique_ptr<Manifest> m_manifest;
};

// 'r', 'b', 'g' or '.' (clear) for the pixel at (x, y).
char colourAt(cairo_surface_t* s, int x, int y) {
    // The stride counts bytes, so the row offset is added to the byte pointer before the cast.
    // Each pixel is then one 32-bit value with alpha in the top byte.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                        static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s));
    const uint32_t p = row[x];
    // Less than half opaque counts as clear. Cairo stores colours multiplied by alpha, so the
    // limits below suit pixels that are close to opaque.
    if ((p >> 24) < 128) return '.';
    const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (r > 200 && g < 60 && b < 60) return 'r';
    if (b > 200 && r < 60 && g < 60) return 'b';
    // The green limit is lower than the others because the emoji test paints #00aa00, whose green
    // is 170. Other opaque colours give '?', which the preview tests expect where no picture
    // covers the page.
    if (g > 100 && r < 60 && b < 60) return 'g';
    return '?';
}

// A red square 200 x 200 design units (SVG 100..300) whose top-right quarter is blue.
const char* kQuarters =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 768 1024">
         <g id="sq"><rect x="100" y="100" width="200" height="200" fill="#ff0000"/>
                    <rect x="200" y="100" width="100" height="100" fill="#0000ff"/></g>
         <rect id="other" x="0" y="0" width="768" height="1024" fill="#00ff00"/>
       </svg>)";

// Wraps picture objects into a manifest. The text may hold several objects separated by commas, as
// the child picture test does.
std::string entry(const std::string& fields) { return R"({"pictures": [)" + fields + "]}"; }

} // namespace

// Probes the middle of each quarter of the rendered picture. The blue quarter shows at once if a
// picture is shifted, mirrored or turned.
TEST_F(Scratch, PictureCoversTheRectangleItsSpriteShowsOnScreen) {
    write("g/q.svg", kQuarters);
    struct Case {
        const char* name;
        std::string fields;
        int px[4][2]; // centres of the picture's top-left, top-right, bottom-left, bottom-right quarters
        const char* expect;
    };
    // The "at" values count y upwards while the SVG counts it downwards from 1024: the square's
    // centre at SVG (200, 200) is (200, 824), and its lower left corner at SVG (100, 300) is (100,
    // 724).
    const Case cases[] = {
        {"posxy, centred",
         R"("at": [200, 824], "scale": "posxy", "size": [200, 200])",
         {{50, 50}, {150, 50}, {50, 150}, {150, 150}},
         "rbrr"},
        {"posxy, anchored at its corner",
         R"("at": [100, 724], "anchor": [0, 0], "scale": "posxy", "size": [200, 200])",
         {{50, 50}, {150, 50}, {50, 150}, {150, 150}},
         "rbrr"},
        // 172 x 228 px at the mean scale span 200.5 x 199.6 design units
        {"mean",
         R"("at": [200, 824], "scale": "mean", "size": [172, 228])",
         {{43, 57}, {129, 57}, {43, 171}, {129, 171}},
         "rbrr"},
        // at natural size one pixel is 2.4 x 1.8 design units
        {"natural",
         R"("at": [200, 824], "scale": "natural", "size": [83, 111])",
         {{21, 28}, {62, 28}, {21, 83}, {62, 83}},
         "rbrr"},
        // turned a quarter clockwise on screen, the picture's top-left quarter shows top-right
        {"rotated",
         R"("at": [200, 824], "scale": [0.5, 0.5], "rotation": 90, "size": [222, 167])",
         {{55, 42}, {166, 42}, {55, 125}, {166, 125}},
         "brrr"},
    };
    for (const Case& c : cases) {
        Surface s = render(entry(R"({"file": "p.png", "svg": "q.svg", "id": "sq", )" + c.fields + "}"));
        std::string got;
        // Collects one letter per probe in the order of px, so "rbrr" means that only the top
        // right quarter is blue.
        for (const auto& p : c.px) got += colourAt(s.get(), p[0], p[1]);
        EXPECT_EQ(got, c.expect) << c.name;
    }
}

// The child's position and scale count in the pixels of page.png. That parent is 768 x 1024 px, so
// the square keeps the numbers it has in the drawing and its blue quarter is at the top right.
TEST_F(Scratch, ChildPictureIsPlacedInItsParentsPixels) {
    write("g/q.svg", kQuarters);
    // The parent comes first in the manifest, so the child has to be asked for by name.
    Surface s = render(
        entry(
            R"({"file": "page.png", "svg": "q.svg", "id": "other", "at": [384, 512], "scale": "posxy", "size": [768, 1024]},
                               {"file": "kid.png", "svg": "q.svg", "id": "sq", "parent": "page.png", "at": [200, 824], "scale": [1, 1], "size": [200, 200]})"),
        nullptr, "kid.png");
    EXPECT_EQ(colourAt(s.get(), 150, 50), 'b');
    EXPECT_EQ(colourAt(s.get(), 50, 150), 'r');
}

// Each row breaks one thing in an otherwise complete entry: a missing file, an unknown id, a zero
// size, an unknown scale, a missing position or a misspelt key.
TEST_F(Scratch, ErrorsNameTheEntryAndWhatIsWrong) {
    write("g/q.svg", kQuarters);
    const std::pair<std::string, std::string> cases[] = {
        {R"("svg": "nope.svg", "id": "sq", "at": [0, 0], "scale": "mean", "size": [10, 10])",
         R"(svg "nope.svg" not found)"},
        {R"("svg": "q.svg", "id": "zz", "at": [0, 0], "scale": "mean", "size": [10, 10])",
         R"(no element with id "zz")"},
        {R"("svg": "q.svg", "id": "sq", "at": [0, 0], "scale": "mean", "size": [10, 0])", R"(bad "size")"},
        {R"("svg": "q.svg", "id": "sq", "at": [0, 0], "scale": "huge", "size": [10, 10])", R"(bad "scale")"},
        {R"("svg": "q.svg", "id": "sq", "scale": "mean", "size": [10, 10])", R"(missing "at")"},
        {R"("svg": "q.svg", "id": "sq", "at": [0, 0], "scale": "mean", "size": [10, 10], "sise": 1)",
         R"(unknown key "sise")"},
    };
    for (const auto& [fields, message] : cases) {
        try {
            render(entry(R"({"file": "x.png", )" + fields + "}"));
            // Records the failure without leaving the loop, so the remaining rows are still
            // checked.
            ADD_FAILURE() << "no error for " << fields;
        } catch (const Error& e) {
            const std::string what = e.what();
            // The message must say where as well as what: the manifest, the picture's number
            // counted from 1, and its file name.
            EXPECT_NE(what.find("g/pictures.json: picture 1 (x.png)"), std::string::npos) << what;
            EXPECT_NE(what.find(message), std::string::npos) << what;
        }
    }
}

// At this scale one pixel is one design unit. The 200-unit square just fits a 200 px picture,
// while a 150 px one centred on the same point loses 25 on the left and 25 on the right.
TEST_F(Scratch, WarnsOnlyWhenTheDrawingIsCutOff) {
    write("g/q.svg", kQuarters);
    std::vector<std::string> warnings;
    render(
        entry(
            R"({"file": "p.png", "svg": "q.svg", "id": "sq", "at": [200, 824], "scale": "posxy", "size": [200, 200]})"),
        &warnings);
    // The streamed text is evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    render(
        entry(
            R"({"file": "p.png", "svg": "q.svg", "id": "sq", "at": [200, 824], "scale": "posxy", "size": [150, 200]})"),
        &warnings);
    // An ASSERT, since the lines below index the first warning and must not run without one.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cut off"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("left 25 right 25"), std::string::npos) << warnings[0];
}

// A "twemoji:" link names a file in the folder given to the SvgCache, here 1f600.svg. The first
// half expects its green in the picture, the second an error for a code that has no file.
TEST_F(Scratch, TwemojiImagesAreInlined) {
    write(
        "twemoji/1f600.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><rect width="36" height="36" fill="#00aa00"/></svg>)");
    write(
        "g/e.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 768 1024"><image id="e" href="twemoji:1f600" x="100" y="100" width="200" height="200"/></svg>)");
    Surface s = render(entry(
        R"({"file": "e.png", "svg": "e.svg", "id": "e", "at": [200, 824], "scale": "posxy", "size": [200, 200]})"));
    EXPECT_EQ(colourAt(s.get(), 100, 100), 'g');
    write(
        "g/e.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 768 1024"><image id="e" href="twemoji:1f601" x="0" y="0" width="9" height="9"/></svg>)");
    // The inner handler checks that the message names the missing emoji, then throws again so that
    // EXPECT_THROW still sees the error.
    EXPECT_THROW(
        {
            try {
                render(entry(
                    R"({"file": "e.png", "svg": "e.svg", "id": "e", "at": [0, 0], "scale": "posxy", "size": [9, 9]})"));
            } catch (const Error& e) {
                EXPECT_NE(std::string(e.what()).find("twemoji:1f601"), std::string::npos) << e.what();
                throw;
            }
        },
        Error);
}

// Covers two promises: rendering twice gives identical PNG bytes, and writeIfChanged leaves a file
// with the same content alone.
TEST_F(Scratch, SameSourcesGiveSameBytesAndNoRewrite) {
    write("g/q.svg", kQuarters);
    const std::string manifest = entry(
        R"({"file": "p.png", "svg": "q.svg", "id": "sq", "at": [200, 824], "scale": "mean", "size": [172, 228]})");
    // Each render call loads the manifest again and uses a new cache, so equal bytes do not come
    // from a reused result.
    const std::string first = encodePng(render(manifest).get());
    const std::string second = encodePng(render(manifest).get());
    EXPECT_EQ(first, second);
    // True for a new file, false for the same bytes, true again once a single byte is added.
    EXPECT_TRUE(writeIfChanged(m_dir / "p.png", first));
    EXPECT_FALSE(writeIfChanged(m_dir / "p.png", second));
    EXPECT_TRUE(writeIfChanged(m_dir / "p.png", first + "x"));
}

// Builds a two-part rig from start to end and compares the attachment offsets with values worked
// out by hand from the drawing.
TEST_F(Scratch, RigPlacesEachPartWhereTheDrawingHasIt) {
    // Body: SVG 80..120 x -300..-100 (centre 100, -200 => skeleton (100, 200)); hat: centre (100, -320).
    write("rig/parts.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-200 -400 400 420">
        <rect id="body" x="80" y="-300" width="40" height="200" fill="#ff0000"/>
        <rect id="hat" x="90" y="-330" width="20" height="20" fill="#0000ff"/></svg>)");
    // The json library reads a braced list of pairs that start with a string as an object, and
    // other lists as arrays. So {0, 0} stays an array, and the doubled braces around the bones
    // make an array of objects.
    nlohmann::json rig = {
        {"svg", "parts.svg"},
        {"origin", {0, 0}},
        {"pixelsPerPoint", 1.0},
        {"json", "kid.json"},
        {"atlas", "kid.atlas"},
        {"page", "kid.png"},
        {"bones",
         {{{"name", "root"}},
          {{"name", "body"}, {"parent", "root"}, {"x", 100}, {"y", 150}},
          {{"name", "head"}, {"parent", "body"}, {"x", 0}, {"y", 150}}}},
        {"slots",
         {{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}},
          {{"name", "hat"}, {"bone", "head"}, {"attachment", "hat"}}}},
        {"attachments", {{"body", {{"body", "body"}}}, {"hat", {{"hat", "hat"}}}}},
        {"animations",
         {{"nod", {{"bones", {{"head", {{"rotate", {{{"time", 0}, {"angle", 0}}, {{"time", 1}, {"angle", 5}}}}}}}}}}}},
    };
    write("rig/rig.json", rig.dump());
    fs::create_directories(m_dir / "out");
    SvgCache cache(m_dir / "twemoji");
    buildRig(m_dir / "rig", m_dir / "out", cache);
    const auto out = nlohmann::json::parse(std::ifstream(m_dir / "out" / "kid.json"));
    const auto& body = out["skins"]["default"]["body"]["body"];
    const auto& hat = out["skins"]["default"]["hat"]["hat"];
    // Parts are measured with a 2-unit margin; their centres stay put.
    EXPECT_NEAR(body["x"].get<double>(), 0.0, 1.0); // centre (100, 200) minus bone (100, 150)
    // The drawn centre lies at height 200 and the bone at 150, which leaves 50. The tolerance of 1
    // allows for the measured edge being rounded outwards.
    EXPECT_NEAR(body["y"].get<double>(), 50.0, 1.0);
    EXPECT_NEAR(hat["x"].get<double>(), 0.0, 1.0); // centre (100, 320) minus bone (100, 300)
    // The head bone's height is the sum along its chain, 150 + 150 = 300, and the hat's centre is
    // at 320. A result near 170 would mean the parent's offset was left out.
    EXPECT_NEAR(hat["y"].get<double>(), 20.0, 1.0);
    // The body is 200 units high and gets a margin of 2 above and below.
    EXPECT_NEAR(body["height"].get<double>(), 204.0, 2.0);
    // Both keys are still there, so the animation was carried over to the output.
    EXPECT_EQ(out["animations"]["nod"]["bones"]["head"]["rotate"].size(), 2u);
    std::ifstream atlas(m_dir / "out" / "kid.atlas");
    std::string pageLine;
    std::getline(atlas, pageLine);
    // The atlas begins with the page's file name, which is how a reader finds the picture.
    EXPECT_EQ(pageLine, "kid.png");
    EXPECT_TRUE(fs::exists(m_dir / "out" / "kid.png"));

    // Copies a valid track to a bone that does not exist, so the unknown name is the one thing
    // wrong with the second build.
    rig["animations"]["nod"]["bones"]["neck"] = rig["animations"]["nod"]["bones"]["head"];
    write("rig/rig.json", rig.dump());
    try {
        buildRig(m_dir / "rig", m_dir / "out", cache);
        ADD_FAILURE() << "unknown bone accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("unknown bone \"neck\""), std::string::npos) << e.what();
    }
}

namespace {

// The preview of group g named "pv", drawn from the pictures the manifests list.
Surface preview(const Manifest& m, const std::vector<const Manifest*>& all, PreviewPictures& pictures) {
    // Draws the manifest's first preview. composePreview calls back for each picture, and
    // PreviewPictures supplies the surface.
    return composePreview(
        m.previews.front(), all, [&](const Picture& p) { return pictures.surface(p); }, {}, "g/pictures.json");
}

// The picture shared by the preview tests: one pixel per design unit, covering 100..300 across and
// 724..924 counted upwards.
const char* kSquare =
    R"({"file": "p.png", "svg": "q.svg", "id": "sq", "at": [200, 824], "scale": "posxy", "size": [200, 200]})";

} // namespace

// Draws the same square through different layer nodes and checks where its red and blue quarters
// end up.
TEST_F(Scratch, PreviewNodesPlaceTheirLayersAsTheGamesLayersDo) {
    write("g/q.svg", kQuarters);
    struct Case {
        const char* name;
        const char* layers;
        // A preview pixel is 1.2 design units wide and 0.9 high. Moving by 384 units therefore
        // adds 320 px: red goes from 125 to 445. Halving about the middle at 320 brings 125 to
        // about 222, and the nested case adds the move on top, 222 + 320 = 542, which shows that
        // the inner scale does not shrink the outer move.
        int red[2], blue[2], clear[2]; // preview pixels of the red and blue quarters, one left uncovered
    };
    // The square covers preview pixels x 83..250, y 111..333; blue is its top-right quarter.
    const Case cases[] = {
        {"no node", R"(["p.png"])", {125, 280}, {210, 160}, {445, 280}},
        {"moved right by half the page",
         R"([{"at": [384, 0], "layers": ["p.png"]}])",
         {445, 280},
         {530, 160},
         {125, 280}},
        {"halved about the window centre",
         R"([{"scale": [0.5, 0.5], "layers": ["p.png"]}])",
         {222, 423},
         {264, 367},
         {125, 280}},
        {"nested",
         R"([{"at": [384, 0], "layers": [{"scale": [0.5, 0.5], "layers": ["p.png"]}]}])",
         {542, 423},
         {584, 367},
         {222, 423}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to failure messages, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        write("g/pictures.json", std::string(R"({"pictures": [)") + kSquare +
                                     R"(], "previews": [{"name": "pv", "layers": )" + c.layers + "}]}");
        const Manifest m = loadManifest("g", m_dir / "g");
        const std::vector<const Manifest*> all{&m};
        SvgCache cache(m_dir / "twemoji");
        PreviewPictures pictures(all, cache, {});
        Surface s = preview(m, all, pictures);
        EXPECT_EQ(colourAt(s.get(), c.red[0], c.red[1]), 'r');
        EXPECT_EQ(colourAt(s.get(), c.blue[0], c.blue[1]), 'b');
        // The uncovered pixel has to read '?', not '.', because a preview has an opaque background
        // of its own.
        EXPECT_EQ(colourAt(s.get(), c.clear[0], c.clear[1]), '?');
    }
    // A layer object either shows a file or groups layers. One with both keys must be refused
    // while the manifest is loading, before anything is drawn.
    write("g/pictures.json", std::string(R"({"pictures": [)") + kSquare +
                                 R"(], "previews": [{"name": "pv", "layers": [{"file": "p.png", "layers": []}]}]})");
    try {
        loadManifest("g", m_dir / "g");
        ADD_FAILURE() << "a node with a file accepted";
    } catch (const Error& e) {
        // The message gives the preview's name and the layer's number counted from 1.
        EXPECT_NE(std::string(e.what()).find("(pv) layer 1: a node of layers takes"), std::string::npos) << e.what();
    }
}

// Group h has a preview but no pictures of its own, so its layer "p.png" has to be found through
// the list of all manifests.
TEST_F(Scratch, PreviewShowsAnotherGroupsPictureRenderedFromItsSources) {
    // Nothing is in any output folder: the picture of group g comes from g's own sources.
    write("g/q.svg", kQuarters);
    write("g/pictures.json", std::string(R"({"pictures": [)") + kSquare + "]}");
    write("h/pictures.json", R"({"previews": [{"name": "pv", "layers": ["p.png"]}]})");
    const Manifest g = loadManifest("g", m_dir / "g"), h = loadManifest("h", m_dir / "h");
    const std::vector<const Manifest*> all{&g, &h};
    SvgCache cache(m_dir / "twemoji");
    PreviewPictures pictures(all, cache, {});
    Surface s = preview(h, all, pictures);
    EXPECT_EQ(colourAt(s.get(), 125, 280), 'r');
    // The exact set matters in both directions: g's manifest and its SVG have to be listed, and
    // h's own manifest must not be.
    EXPECT_EQ(pictures.filesRead(), (std::set<fs::path>{m_dir / "g" / "pictures.json", m_dir / "g" / "q.svg"}));

    // a group's own pictures are taken as rendered and read nothing more
    std::map<std::string, Surface> own;
    // A new ARGB32 surface is fully transparent, so a ready picture shows the background at a
    // pixel where rendering from the sources would give red.
    own["p.png"] = Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200));
    PreviewPictures mine(all, cache, own);
    Surface blank = preview(h, all, mine);
    EXPECT_EQ(colourAt(blank.get(), 125, 280), '?');
    // Nothing was read from disk, which confirms that the supplied surface was used instead of g's
    // sources.
    EXPECT_TRUE(mine.filesRead().empty());
}

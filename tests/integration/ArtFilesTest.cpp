// Checks every SVG under content/Resources/Art/ and Backgrounds/, and every generated song cover, the way the renderer
// will meet it: the text must be
// well-formed XML with an <svg> root and a viewBox, use only what nanosvg (inside SDL2_image) draws,
// resolve every gradient it paints with, and rasterise to visible pixels at 128 x 128. The art
// README must list exactly the files that exist.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks vector art in two layers. A small recursive-descent XML reader turns a file's text into a
// tree of Element values, and one parameterised suite runs the same four tests on each SVG found
// in the art, background and cover folders. Three of those tests parse the text afresh and inspect
// the tree; the fourth hands the raw text to SDL2_image. The lists of files are built when
// GoogleTest registers the suite, so they reflect what is on disk as the program starts. The
// reader has tests of its own, and the last test compares the README with the art and backgrounds,
// not the covers.
const fs::path ResourcesDir = fs::path(BEATROAD_FIXTURES_DIR) / ".." / ".." / "content" / "Resources";
const fs::path ArtDir = ResourcesDir / "Art";

// One tag with what is nested in it. Text content is dropped, and attribute values stay as
// written, so `&amp;` is still five characters here.
struct Element {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes; // in document order
    std::vector<Element> children;

    // Returns null when the attribute is absent, which callers use to tell "missing" from "empty".
    // The pointer leads into `attributes`, so it holds only while the element lives and its list
    // is unchanged.
    const std::string* Attribute(const std::string& key) const {
        for (const auto& [k, v] : attributes)
            if (k == key) return &v;
        return nullptr;
    }
};

// A minimal XML reader: elements, attributes, text, comments and one leading declaration. It
// accepts only well-formed documents (matched tags, quoted and unique attributes, valid entity
// references, one root) and reports the first fault with its byte offset.
class XmlReader {
public:
    explicit XmlReader(std::string text) : text_(std::move(text)) {}

    // Works once per reader, since `pos_` is not rewound. On failure the result is empty and
    // Error() holds the reason.
    std::optional<Element> Parse() {
        SkipSpace();
        if (Starts("<?xml")) {
            size_t end = text_.find("?>", pos_);
            if (end == std::string::npos) return Fail("unterminated declaration");
            pos_ = end + 2;
        }
        if (!SkipMisc()) return std::nullopt;
        if (!Starts("<")) return Fail("no root element");
        std::optional<Element> root = ParseElement();
        if (!root) return std::nullopt;
        if (!SkipMisc()) return std::nullopt;
        // SkipMisc has already stepped over trailing space and comments, so anything left is a
        // second root or stray text: `<svg/><svg/>` stops here at byte 6.
        if (pos_ != text_.size()) return Fail("content after the root element");
        return root;
    }

    const std::string& Error() const { return error_; }

private:
    // Keeps the first message only, so the innermost fault survives while the callers unwind. For
    // `<svg a=1/>` it reads "unquoted attribute a at byte 7".
    bool Reject(const std::string& why) {
        if (error_.empty()) error_ = why + " at byte " + std::to_string(pos_);
        return false;
    }

    // Returning `nullopt_t` lets one helper serve both the parsers that yield an Element and the
    // one that yields a string; Reject is its counterpart for the steps that return bool.
    std::nullopt_t Fail(const std::string& why) {
        Reject(why);
        return std::nullopt;
    }

    // Near the end of the text `compare` sees a shorter piece and reports a difference, so no
    // length check is needed. It would throw if `pos_` were past the end, hence the bound kept on
    // that field.
    bool Starts(const char* s) const { return text_.compare(pos_, std::char_traits<char>::length(s), s) == 0; }
    bool AtEnd() const { return pos_ >= text_.size(); }

    void SkipSpace() {
        while (!AtEnd() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // Whitespace and comments between elements.
    bool SkipMisc() {
        for (;;) {
            SkipSpace();
            if (!Starts("<!--")) return true;
            if (!SkipComment()) return false;
        }
    }

    bool SkipComment() {
        // Searching for `--` rather than `-->` finds the first double hyphen, which XML allows
        // only as part of the closing mark. In `<!-- a -- b -->` the search stops after "a", and
        // the next check refuses it.
        size_t end = text_.find("--", pos_ + 4);
        if (end == std::string::npos) return Reject("unterminated comment");
        if (text_.compare(end, 3, "-->") != 0) return Reject("'--' inside a comment");
        pos_ = end + 3;
        return true;
    }

    static bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == ':'; }
    static bool NameChar(char c) {
        return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.';
    }

    // Takes the longest run of name characters and leaves `pos_` on the first character after it.
    // An empty name is a fault.
    std::optional<std::string> ParseName() {
        if (AtEnd() || !NameStart(text_[pos_])) return Fail("expected a name");
        size_t start = pos_;
        while (!AtEnd() && NameChar(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

    // Checks "&...;" at pos_ and steps over it.
    bool SkipReference() {
        // Knows the five predefined XML entities and numeric references; a name such as `&nope;`
        // is refused because no DTD is read that could define it.
        static const std::regex entity("&(amp|lt|gt|quot|apos|#[0-9]+|#x[0-9A-Fa-f]+);");
        std::smatch match;
        // Sixteen characters are enough for the entities accepted and spare copying the rest of
        // the document for each `&`; a reference longer than that is refused. `match_continuous`
        // ties the match to the `&` itself, so a valid reference further on cannot hide a bad one.
        std::string tail = text_.substr(pos_, 16);
        if (!std::regex_search(tail, match, entity, std::regex_constants::match_continuous))
            return Reject("bad entity reference");
        pos_ += match.length(0);
        return true;
    }

    // Expects `pos_` on a `<`, which both callers check first. It reads the start tag, then the
    // content up to the end tag, calling itself for each child, so the call depth equals the
    // nesting depth. On success `pos_` is just past the element.
    std::optional<Element> ParseElement() {
        ++pos_; // '<'
        Element element;
        std::optional<std::string> name = ParseName();
        if (!name) return std::nullopt;
        element.name = *name;
        for (;;) {
            // Remembered to tell whether SkipSpace moved. The tag's end is tested first because
            // `>` and `/>` need no space before them; an attribute does, so `a="1"b="2"` fails at
            // the `b`.
            size_t before = pos_;
            SkipSpace();
            if (AtEnd()) return Fail("unterminated tag <" + element.name + ">");
            if (Starts("/>")) {
                pos_ += 2;
                return element;
            }
            if (text_[pos_] == '>') {
                ++pos_;
                break;
            }
            if (pos_ == before) return Fail("expected space before an attribute");
            std::optional<std::string> key = ParseName();
            if (!key) return std::nullopt;
            if (element.Attribute(*key)) return Fail("duplicate attribute " + *key);
            SkipSpace();
            if (AtEnd() || text_[pos_] != '=') return Fail("attribute " + *key + " has no value");
            ++pos_;
            SkipSpace();
            if (AtEnd() || (text_[pos_] != '"' && text_[pos_] != '\'')) return Fail("unquoted attribute " + *key);
            char quote = text_[pos_++];
            std::string value;
            while (!AtEnd() && text_[pos_] != quote) {
                if (text_[pos_] == '<') return Fail("'<' in attribute " + *key);
                if (text_[pos_] == '&') {
                    size_t start = pos_;
                    if (!SkipReference()) return std::nullopt;
                    // Copies the reference undecoded. SkipReference has already moved `pos_` past
                    // it, hence the `continue`.
                    value += text_.substr(start, pos_ - start);
                    continue;
                }
                value += text_[pos_++];
            }
            if (AtEnd()) return Fail("unterminated attribute " + *key);
            ++pos_;
            element.attributes.emplace_back(*key, value);
        }
        // Content up to the matching end tag.
        for (;;) {
            if (AtEnd()) return Fail("missing </" + element.name + ">");
            if (Starts("</")) {
                pos_ += 2;
                std::optional<std::string> closing = ParseName();
                if (!closing) return std::nullopt;
                // End tags must match the innermost open element: in `<svg><g></svg>` the name
                // read is "svg" while this call holds "g", so it fails at byte 13.
                if (*closing != element.name) return Fail("</" + *closing + "> closes <" + element.name + ">");
                SkipSpace();
                if (AtEnd() || text_[pos_] != '>') return Fail("unterminated end tag");
                ++pos_;
                return element;
            }
            if (Starts("<!--")) {
                if (!SkipComment()) return std::nullopt;
            } else if (Starts("<!") || Starts("<?")) {
                // Reached after the comment check, so this catches CDATA sections, a DOCTYPE and
                // processing instructions. It must stay ahead of the plain `<` branch, which would
                // take them for a child with a bad name.
                return Fail("unsupported markup");
            } else if (text_[pos_] == '<') {
                std::optional<Element> child = ParseElement();
                if (!child) return std::nullopt;
                element.children.push_back(std::move(*child));
            } else if (text_[pos_] == '&') {
                if (!SkipReference()) return std::nullopt;
            } else {
                ++pos_;
            }
        }
    }

    std::string text_;
    // Never exceeds `text_.size()`: each step forward follows a check that the characters are
    // there.
    size_t pos_ = 0;
    std::string error_;
};

// A file that cannot be opened gives an empty string, which the XML reader then reports as "no
// root element". Binary mode keeps byte offsets equal to those in the file.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Paths relative to the resources folder ("Art/diamond.svg"), sorted.
// Every SVG of the folders under `root`, as paths.
std::vector<std::string> SvgFiles(const fs::path& root, std::initializer_list<const char*> folders) {
    std::vector<std::string> paths;
    for (const char* folder : folders) {
        // With an error code, a folder that cannot be opened adds no paths instead of throwing
        // while the tests are being registered. Subfolders are not entered.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(root / folder, error))
            if (entry.path().extension() == ".svg") paths.push_back(entry.path().string());
    }
    // Directory order is unspecified; sorting keeps the order of the test cases stable between
    // runs and machines.
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> ArtFiles() { return SvgFiles(ResourcesDir, {"Art", "Backgrounds"}); }

// The song covers the content generator draws (Resources/Covers/<nameJson>.svg).
std::vector<std::string> CoverFiles() { return SvgFiles(fs::path(BEATROAD_GENERATED_DIR) / "Resources", {"Covers"}); }

// Visits the parent before its children, in document order.
void Walk(const Element& element, const std::function<void(const Element&)>& visit) {
    visit(element);
    for (const Element& child : element.children) Walk(child, visit);
}

// ADD_FAILURE records the reader's message but does not stop the test, so callers still have to
// assert on the result before using it.
std::optional<Element> ParseOrReport(const std::string& text) {
    XmlReader reader(text);
    std::optional<Element> root = reader.Parse();
    if (!root) ADD_FAILURE() << reader.Error();
    return root;
}

// ---- The reader itself: it must refuse broken text, or every check below passes vacuously. ----

TEST(ArtXmlReaderTest, AcceptsADocumentWithDeclarationCommentsAndNesting) {
    // Covers both quote styles, and a single child under the root shows that text and comments add
    // no elements.
    XmlReader reader("<?xml version=\"1.0\"?>\n<!-- a note -->\n"
                     "<svg a='1' b=\"x &amp; y\"><g><rect x=\"1\"/></g> text &#38; more<!-- c --></svg>\n");
    std::optional<Element> root = reader.Parse();
    ASSERT_TRUE(root) << reader.Error();
    EXPECT_EQ(root->name, "svg");
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0].children[0].name, "rect");
    EXPECT_EQ(*root->Attribute("b"), "x &amp; y");
}

TEST(ArtXmlReaderTest, RejectsMalformedText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<svg><g></svg>", "closes"},
        {"<svg a=\"1\" a=\"2\"/>", "duplicate attribute"},
        {"<svg a=1/>", "unquoted"},
        {"<svg a=\"1\"b=\"2\"/>", "space before"},
        {"<svg>fish & chips</svg>", "entity"},
        {"<svg a=\"&nope;\"/>", "entity"},
        {"<svg/><svg/>", "after the root"},
        {"<svg><!-- open </svg>", "comment"},
        {"<svg><!-- a -- b --></svg>", "comment"},
        {"<svg><![CDATA[x]]></svg>", "unsupported"},
        {"<svg><rect</svg>", "expected space"},
        {"<svg>", "missing </svg>"},
        {"", "no root"},
    };
    // The reason is compared as well as the refusal, so a case cannot pass by tripping over some
    // other rule.
    for (const auto& [text, why] : cases) {
        XmlReader reader(text);
        EXPECT_FALSE(reader.Parse()) << text;
        EXPECT_NE(reader.Error().find(why), std::string::npos) << text << ": " << reader.Error();
    }
}

// ---- Every art file. ----

class ArtFileTest : public ::testing::TestWithParam<std::string> {
protected:
    std::string Text() const { return ReadText(GetParam()); }
};

TEST_P(ArtFileTest, IsAnSvgDocumentWithAViewBox) {
    std::optional<Element> root = ParseOrReport(Text());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "svg");
    const std::string* xmlns = root->Attribute("xmlns");
    EXPECT_TRUE(xmlns && *xmlns == "http://www.w3.org/2000/svg");
    const std::string* viewBox = root->Attribute("viewBox");
    ASSERT_TRUE(viewBox) << "no viewBox";
    std::istringstream in(*viewBox);
    // Stream extraction needs the four numbers separated by white space: "0 0 64 64" reads fully,
    // while "0,0,64,64" fails at the first comma.
    float x = -1, y = -1, width = 0, height = 0;
    in >> x >> y >> width >> height;
    EXPECT_FALSE(in.fail()) << "viewBox \"" << *viewBox << "\"";
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

// nanosvg skips these silently (or, for <style>, CSS), so the art would draw wrong or not at all.
TEST_P(ArtFileTest, UsesNothingTheRasteriserIgnores) {
    std::optional<Element> root = ParseOrReport(Text());
    ASSERT_TRUE(root);
    static const std::set<std::string> forbidden = {"text",  "tspan", "filter", "mask",   "pattern",      "clipPath",
                                                    "image", "style", "use",    "symbol", "foreignObject"};
    // Names are compared exactly and case matters. The tree holds the whole document, so a
    // forbidden element is found at whatever depth it stands.
    Walk(*root, [](const Element& element) {
        EXPECT_FALSE(forbidden.count(element.name)) << "<" << element.name << ">";
        EXPECT_FALSE(element.Attribute("style")) << "style attribute on <" << element.name << ">";
        EXPECT_FALSE(element.Attribute("class")) << "class attribute on <" << element.name << ">";
    });
}

// An unresolved url(#id) paints nothing; a bounding-box gradient with bare-number coordinates is
// read by nanosvg as pixels and collapses to its last colour.
TEST_P(ArtFileTest, PaintsOnlyWithDefinedGradientsInPercentages) {
    std::optional<Element> root = ParseOrReport(Text());
    ASSERT_TRUE(root);
    // Filled by a complete first walk, because a shape may refer to a gradient that is defined
    // later in the document.
    std::set<std::string> gradients;
    Walk(*root, [&](const Element& element) {
        if (element.name != "linearGradient" && element.name != "radialGradient") return;
        if (const std::string* id = element.Attribute("id")) gradients.insert(*id);
        const std::string* units = element.Attribute("gradientUnits");
        // In user space bare numbers are proper coordinates. The percentage rule is for the
        // bounding-box units, which are also the default when the attribute is absent.
        if (units && *units == "userSpaceOnUse") return;
        for (const char* key : {"x1", "y1", "x2", "y2", "cx", "cy", "r", "fx", "fy"}) {
            const std::string* value = element.Attribute(key);
            EXPECT_TRUE(!value || (!value->empty() && value->back() == '%'))
                << element.name << " " << key << "=\"" << *value << "\" needs a percentage";
        }
    });
    static const std::regex url("url\\(#([^)]*)\\)");
    Walk(*root, [&](const Element& element) {
        // Looks at every attribute rather than just `fill` and `stroke`, and at each `url(#...)`
        // within a value. An id that belongs to something other than a gradient counts as missing.
        for (const auto& [key, value] : element.attributes)
            for (std::sregex_iterator it(value.begin(), value.end(), url), end; it != end; ++it)
                EXPECT_TRUE(gradients.count((*it)[1].str())) << key << " refers to missing #" << (*it)[1].str();
    });
}

TEST_P(ArtFileTest, RasterisesToVisiblePixels) {
    std::string text = Text();
    // The stream reads straight from `text` without copying, so the string must outlive it.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    ASSERT_TRUE(rw);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_LoadSizedSVG_RW(rw, 128, 128), SDL_FreeSurface);
    // The SVG loader leaves the stream open, so it is closed here, before the assertion that could
    // leave the test early.
    SDL_RWclose(rw);
    ASSERT_TRUE(raw) << IMG_GetError();
    // RGBA32 puts the bytes in the order red, green, blue, alpha on either endianness, which is
    // what makes `x * 4 + 3` below the alpha byte.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(surface) << SDL_GetError();
    EXPECT_GT(surface->w, 0);
    EXPECT_GT(surface->h, 0);
    // The larger side is scaled to 128; the extra pixel leaves room for rounding up.
    EXPECT_LE(std::max(surface->w, surface->h), 129); // aspect kept inside the requested box
    int visible = 0;
    for (int y = 0; y < surface->h; ++y) {
        // Rows are `pitch` bytes apart, which may be more than four times the width.
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        // Alpha of 16 or less out of 255 does not count, so a barely tinted picture is still
        // treated as empty.
        for (int x = 0; x < surface->w; ++x) visible += row[x * 4 + 3] > 16;
    }
    EXPECT_GT(visible, 0) << "fully transparent";
}

// gtest names allow letters, digits and underscores only: "arrow-body.svg" runs as arrow_body.
std::string ArtTestName(const ::testing::TestParamInfo<std::string>& param) {
    std::string name = fs::path(param.param).stem().string();
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Art, ArtFileTest, ::testing::ValuesIn(ArtFiles()), ArtTestName);
INSTANTIATE_TEST_SUITE_P(Covers, ArtFileTest, ::testing::ValuesIn(CoverFiles()), ArtTestName);

TEST(ArtReadmeTest, ListsExactlyTheFilesThatExist) {
    std::string readme = ReadText(ArtDir / "README.md");
    ASSERT_FALSE(readme.empty()) << "no README.md in " << ArtDir;
    // Finds names anywhere in the text, links and tables included. Only lower-case letters, digits
    // and hyphens are matched, so art files must be named that way to be recognised.
    static const std::regex svgName("[a-z0-9-]+\\.svg");
    std::set<std::string> listed;
    for (std::sregex_iterator it(readme.begin(), readme.end(), svgName), end; it != end; ++it) listed.insert(it->str());
    std::vector<std::string> files;
    for (const std::string& path : ArtFiles()) files.push_back(fs::path(path).filename().string());
    // The paths were sorted with their folders in front, which is not the order of the bare names:
    // Art/z.svg comes before Backgrounds/a.svg. The binary search below needs the names themselves
    // sorted.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no art in " << ResourcesDir;
    for (const std::string& file : files) EXPECT_TRUE(listed.count(file)) << file << " is not in the README";
    for (const std::string& name : listed)
        EXPECT_TRUE(std::binary_search(files.begin(), files.end(), name)) << "the README lists a missing " << name;
}

} // namespace

/*
 * Exercises the resource index: which files it takes in, which names it answers, and how typed
 * loads are cached, reported and matched to an extension. The tests write files under Root, open
 * the folder and then ask by path without extension. Blob holds plain bytes and its loader counts
 * its runs, which tells a cached answer from a second load. Tuning is a record filled field by
 * field from JSON. The last test uses the plain content fixture and puts damaged files where JSON
 * is expected.
 */
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "tests/engine/content/ContentFixture.h"
#include "tests/support/BadFiles.h"

#include <unistd.h>

using namespace engine;
using content_test::ContentTest;

namespace {

struct Blob {
    std::string Bytes;
    std::string Extension;
};

int s_BlobLoads = 0;

// Counts before reading, so failed attempts count too. An empty file gives null, which is how the
// tests get a load that fails on a file that exists.
std::shared_ptr<Blob> LoadBlob(const ResourceFile& file) {
    ++s_BlobLoads;
    auto bytes = Resources::LoadBytes(file.Path);
    if (!bytes || bytes->empty()) return nullptr;
    return std::make_shared<Blob>(Blob{*bytes, file.Extension});
}

// The initial values are what a field keeps when the file leaves it out or gives it the wrong
// type. Picture is written in the JSON as a resource path and arrives as the loaded Blob.
struct Tuning {
    int Lives = 3;
    float Speed = 1.5f;
    std::vector<int> Steps{1, 2};
    std::shared_ptr<Blob> Picture;
    template <class V>
    void Visit(V& v) {
        v.Field("Lives", Lives);
        v.Field("Speed", Speed);
        v.Field("Steps", Steps);
        v.Field("Picture", Picture);
    }
};

class ResourcesTest : public ContentTest {
protected:
    void SetUp() override {
        // The counter is shared by the whole file, because the loader is a free function; without
        // this reset a test would see the loads of the one before.
        s_BlobLoads = 0;
        Resources::RegisterType<Blob>("blob", LoadBlob, {".png", ".bin"});
    }
};

}  // namespace

TEST_F(ResourcesTest, IndexesFilesByPathWithoutExtension) {
    // Begins with the UTF-8 byte order mark, which LoadText must leave out of its result. The last
    // escape ends at '[' because that is not a hexadecimal digit.
    Write("Database/DatabaseInfo.json", "\xEF\xBB\xBF[1, 2]");
    Write("Icons/Classic.png", "png");
    Write("Icons/Gold.PNG", "PNG");
    Write("Icons/Deep/Inner.png", "inner");
    Write("Icons/.hidden.png", "hidden");
    Write(".git/config", "x");
    Open();

    EXPECT_TRUE(Resources::Exists("Database/DatabaseInfo"));
    EXPECT_FALSE(Resources::Exists("Database/DatabaseInfo.json"));
    EXPECT_EQ(Resources::LoadText("Database/DatabaseInfo"), "[1, 2]");
    EXPECT_EQ(Resources::LoadJson("Database/DatabaseInfo"), nlohmann::json::parse("[1, 2]"));
    // Listing a folder doesn't go into its subfolders, so Icons/Deep/Inner is absent. Gold.PNG is
    // there, and LoadAll below counts it as a Blob, so the case of an extension doesn't matter.
    EXPECT_EQ(Resources::List("Icons"), (std::vector<std::string>{"Icons/Classic", "Icons/Gold"}));
    EXPECT_EQ(Resources::NameOf("Icons/Classic"), "Classic");
    EXPECT_FALSE(Resources::Exists(".git/config"));
    EXPECT_FALSE(Resources::Exists("Icons/.hidden"));
    // The four are DatabaseInfo, Classic, Gold and Deep/Inner. Names that start with a dot are
    // left out, files and whole folders alike.
    EXPECT_EQ(Resources::Index().Size(), 4u);
    EXPECT_EQ(Resources::LoadAll<Blob>("Icons").size(), 2u);
}

TEST_F(ResourcesTest, NamesOutsideTheIndexAreRefusedWithoutTouchingFiles) {
    Write("Texts/Inside.txt", "inside");
    // Lies beside the content folder, not in it. The two links below lead to it from inside, one
    // to the file and one through its folder.
    std::ofstream(m_Folder.Path() / "secret.txt") << "secret";
    std::filesystem::create_symlink(m_Folder.Path() / "secret.txt", Root() / "Texts" / "Link.txt");
    std::filesystem::create_directory_symlink(m_Folder.Path(), Root() / "Escape");
    Open();

    LogCapture log;
    // Besides ways out of the folder, the list has other spellings of a file that does exist, such
    // as "Texts//Inside". They are refused as well: a name has to match an index entry exactly,
    // and is not tidied up first.
    for (const char* name : {"../secret", "../secret.txt", "Texts/../../secret", "/etc/passwd", "Texts/Link",
                             "Escape/secret", "", "Texts/Inside/", "Texts//Inside", "./Texts/Inside"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Resources::Exists(name));
        EXPECT_EQ(Resources::LoadText(name), std::nullopt);
        EXPECT_EQ(Resources::Load<Blob>(name), nullptr);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resource '../secret' not found"));
    // None of the ten names got as far as the loader.
    EXPECT_EQ(s_BlobLoads, 0);
    EXPECT_EQ(Resources::LoadText("Texts/Inside"), "inside");
}

TEST_F(ResourcesTest, TypedResourcesLoadOnceAndChooseTheirExtension) {
    Write("Art/Wood.png", "wood pixels");
    Write("Art/Wood.json", R"({"Tint": [1, 0, 0]})");
    Write("Art/Empty.png", "");
    Open();

    std::shared_ptr<Blob> wood = Resources::Load<Blob>("Art/Wood");
    ASSERT_NE(wood, nullptr);
    // Two files share the name Art/Wood. Blob is registered for .png and .bin, so it gets the
    // image, while LoadJson below gets the .json file.
    EXPECT_EQ(wood->Extension, ".png");
    EXPECT_EQ(Resources::Load<Blob>("Art/Wood"), wood);
    EXPECT_EQ(Resources::PathOf(wood.get()), "Art/Wood");
    EXPECT_EQ(Resources::LoadJson("Art/Wood"), nlohmann::json::parse(R"({"Tint": [1, 0, 0]})"));

    // A resource that fails to load is reported once and not retried.
    LogCapture log;
    EXPECT_EQ(Resources::Load<Blob>("Art/Empty"), nullptr);
    EXPECT_EQ(Resources::Load<Blob>("Art/Empty"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // One run for Wood and one for Empty. The repeated requests were answered without the loader,
    // for the failure as well as for the success.
    EXPECT_EQ(s_BlobLoads, 2);

    struct Unregistered {};
    EXPECT_EQ(Resources::Load<Unregistered>("Art/Wood"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no kind of resource is registered"));
}

TEST_F(ResourcesTest, RecordsKeepDefaultsForWhatIsMissingOrWrong) {
    Write("Art/Face.png", "face");
    Write("Tuning/General.json", R"({"Lives": "many", "Speed": 2.5, "Unknown": 1, "Picture": "Art/Face"})");
    Write("Tuning/Broken.json", R"({"Lives": )");
    Open();

    LogCapture log;
    Tuning tuning;
    std::vector<std::string> errors;
    // False because Lives has the wrong type, yet the fields that could be read are filled in.
    EXPECT_FALSE(Resources::LoadRecord("Tuning/General", tuning, &errors));
    EXPECT_EQ(tuning.Lives, 3);
    EXPECT_FLOAT_EQ(tuning.Speed, 2.5f);
    EXPECT_EQ(tuning.Steps, (std::vector<int>{1, 2}));
    ASSERT_NE(tuning.Picture, nullptr);
    EXPECT_EQ(tuning.Picture->Bytes, "face");
    // Exactly one error: the key "Unknown" is passed over here, whereas a template is refused for
    // an unknown field.
    EXPECT_EQ(errors, (std::vector<std::string>{"Tuning/General.json: Lives: expected integer"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Tuning/General.json: Lives: expected integer"));

    // The same file as a shared resource kind.
    Resources::RegisterRecordType<Tuning>("tuning");
    // Loading it as a shared resource is just as lenient: the wrong Lives still gives a record.
    // Picture is the same object in both, because the Blob is loaded once.
    std::shared_ptr<Tuning> shared = Resources::Load<Tuning>("Tuning/General");
    ASSERT_NE(shared, nullptr);
    EXPECT_FLOAT_EQ(shared->Speed, 2.5f);
    EXPECT_EQ(shared->Picture, tuning.Picture);
    EXPECT_EQ(Resources::Load<Tuning>("Tuning/Broken"), nullptr);

    Tuning untouched;
    EXPECT_FALSE(Resources::LoadRecord("Tuning/Broken", untouched));
    EXPECT_FALSE(Resources::LoadRecord("Tuning/Missing", untouched));
    EXPECT_EQ(untouched.Lives, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Tuning/Broken.json: not valid JSON"));
}

TEST_F(ResourcesTest, MissingContentFolderGivesAnEmptyIndex) {
    LogCapture log;
    EXPECT_FALSE(Resources::Open(Root() / "nowhere"));
    // The failed open leaves an empty index that can still be asked; it answers nullopt.
    EXPECT_EQ(Resources::Index().Size(), 0u);
    EXPECT_EQ(Resources::LoadText("Anything"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not exist"));
}

// The worst a content folder holds in place of a JSON file: each is refused with its file named (the field
// too where the parser can tell), none aborts or hangs; a link to a good file is followed.
TEST_F(ContentTest, BadJsonFilesAreRefusedNamingTheFile) {
    const std::vector<testing_support::BadFile> bad = testing_support::BadFiles(c_ReadContent.MaxBytes, R"({"Level": 3})");
    // Write creates the Levels folder, so it is there before the bad files are made inside it.
    Write("Levels/Keep.txt", "");
    for (std::size_t i = 0; i < bad.size(); ++i) bad[i].Make(Root() / fmt::format("Levels/Case{}.json", i));
    Open();
    for (std::size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].Name);
        LogCapture capture;
        const std::optional<nlohmann::json> json = Resources::LoadJson(fmt::format("Levels/Case{}", i));
        // Linked bytes mark the case that is a link to a good file, the one expected to load.
        if (!bad[i].LinkedBytes.empty()) {
            ASSERT_TRUE(json);
            EXPECT_EQ((*json)["Level"], 3);
            continue;
        }
        EXPECT_FALSE(json);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, fmt::format("Case{}", i)));
        if (bad[i].Name == "number beyond the double range") {
            // 1e400 is beyond a double, which ends near 1.8e308. The text up to the number,
            // {"Level": and a space, takes ten columns, so the five characters of 1e400 end at
            // column 15.
            EXPECT_TRUE(capture.Contains(LogLevel::Error, fmt::format("Case{}.json: not valid JSON: number overflow "
                                                                      "parsing '1e400' at line 1, column 15 in 'Level'",
                                                                      i)));
        }
    }
}

// A crop's record in scene data: a sound one is read whole, and a broken one refuses the scene
// with the file, the object, the field and what the field takes.
#include <functional>
#include <nlohmann/json.hpp>

#include "../app/GameHarness.h"
#include "fieldwork/CropContent.h"
#include "machines/Machine.h"
#include "platform/Scene.h"
#include "platform/SceneLoader.h"

namespace fd {
namespace {

using nlohmann::json;

// With no machine the key is left out altogether rather than written as null, so the sound record
// also covers a level whose machine is absent.
json level(const char* name, const char* machine = nullptr) {
    json l = {{"level", name}, {"content", "/Level"}};
    if (machine) l["machine"] = machine;
    return l;
}

// Just enough scene for one record: every name it gives exists.
json fixture() {
    json record = {{"crop", "Rice"},
                   {"levels",
                    {level("Ploughing", "/Plough#Machine"), level("Seeding"), level("Watering"),
                     level("Harvesting"), level("Selling")}},
                   {"fieldArrow", "/Arrow"},
                   {"ploughArrows", "/Arrow"},
                   {"upperCam", "/Cam"},
                   {"load", "/Load"}};
    // The order counts, because record() finds the crop content by position: the four plain
    // objects take 0 to 3, Plough takes 4 and Crops takes 5.
    json objects = json::array();
    for (const char* name : {"Level", "Arrow", "Cam", "Load"}) objects.push_back({{"name", name}});
    objects.push_back({{"name", "Plough"}, {"components", {{{"type", "Machine"}}}}});
    // The extra braces make "components" and "crops" lists of one entry, which is how record()
    // indexes them.
    objects.push_back(
        {{"name", "Crops"}, {"components", {{{"type", "CropContent"}, {"crops", {record}}}}}});
    return {{"objects", objects}};
}

// Returns a reference into the document, so a test case edits the scene in place. A wrong index or
// key does not fail here: the non-const operator[] adds what it does not find, so this path must
// follow any change in fixture().
json& record(json& doc) {
    return doc["objects"][5]["components"][0]["crops"][0];
}

// Members are built in the order declared and destroyed in reverse: the scene is made by the
// game's engine and goes before it.
struct Loaded {
    test::Game g{"crop records"};
    std::unique_ptr<eng::Scene> scene = g.engine->newScene("crops", -1);
    std::vector<std::string> problems;
    explicit Loaded(const json& doc) {
        problems = g.engine->loader().build(doc, *scene, "crops.json");
    }
};

TEST(CropRecord, ASoundRecordIsReadWhole) {
    Loaded l(fixture());
    // Asserted rather than expected, since the lines below dereference what the load should have
    // built.
    ASSERT_EQ(l.problems, std::vector<std::string>{});
    const auto& content = *l.scene->find("/Crops")->getComponent<CropContent>();
    // of() takes the mode number, not an index into crops: Rice is 3, the same number the selling
    // tests pass to Gameplay for it.
    ASSERT_EQ(content.of(3), &content.crops[0]);
    EXPECT_EQ(content.of(1), nullptr) << "no record for wheat";
    EXPECT_EQ(content.of(2), nullptr) << "a chore has none";
    const CropRecord& rice = content.crops[0];
    ASSERT_NE(rice.level(1), nullptr);
    // Levels count from 1, so level(1) is Ploughing. Its path ends in "#Machine" and gives the
    // component, while a plain path such as "/Level" gives the object itself.
    EXPECT_EQ(rice.level(1)->machine.get(), l.scene->find("/Plough")->getComponent<Machine>());
    EXPECT_EQ(rice.level(5)->content.get(), l.scene->find("/Level"));
    EXPECT_EQ(rice.level(5)->machine.get(), nullptr);
    EXPECT_EQ(rice.upperCam.get(), l.scene->find("/Cam"));
    EXPECT_FALSE(rice.isGrain()) << "no grain collect position given";
}

// One fault: breakIt spoils a sound document, `where` must match the reported place exactly, and
// `why` need only occur somewhere in the message.
struct Broken {
    const char* name;
    std::function<void(json&)> breakIt;
    const char* where;  // after "crops.json: /Crops#CropContent"
    const char* why;
};

class BrokenCropRecord : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenCropRecord, RefusesTheSceneNamingFieldAndType) {
    const Broken& b = GetParam();
    // A fresh fixture for each case, so the one fault is all that can be reported.
    json doc = fixture();
    b.breakIt(doc);
    Loaded l(doc);
    ASSERT_FALSE(l.problems.empty()) << "the broken record was taken";
    const std::string line = l.problems[0];
    // rfind from position 0 can match at the start of the line only. The closing ": " keeps a
    // short place from matching a deeper one: ".crops[0]" does not pass for ".crops[0].load".
    EXPECT_EQ(line.rfind(std::string("crops.json: /Crops#CropContent") + b.where + ": ", 0), 0u)
        << line;
    EXPECT_NE(line.find(b.why), std::string::npos) << line;
}

// The place reported depends on the fault: a missing member names the record that lacks it, a bad
// value names its own field, and a repeated or absent entry names the list.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenCropRecord,
    ::testing::Values(
        Broken{"MissingField", [](json& d) { record(d).erase("upperCam"); }, ".crops[0]",
               "missing member \"upperCam\" (an object)"},
        Broken{"MissingLevelName", [](json& d) { record(d)["levels"][0].erase("level"); },
               ".crops[0].levels[0]", "missing member \"level\" (one of Ploughing, Seeding"},
        Broken{"UnknownLevel", [](json& d) { record(d)["levels"][1]["level"] = "Mowing"; },
               ".crops[0].levels[1].level", "\"Mowing\" is not one of Ploughing"},
        Broken{"LevelAsNumber", [](json& d) { record(d)["levels"][1]["level"] = 2; },
               ".crops[0].levels[1].level", "2 is not one of"},
        Broken{"UnknownCrop", [](json& d) { record(d)["crop"] = "Barley"; }, ".crops[0].crop",
               "\"Barley\" is not one of Wheat, Rice, Corn, Sunflower, Cotton"},
        Broken{"MachineOfTheWrongType",
               [](json& d) { record(d)["levels"][0]["machine"] = "/Load"; },
               ".crops[0].levels[0].machine", "(the field takes a Machine)"},
        Broken{"ObjectFieldGivenANumber", [](json& d) { record(d)["load"] = 4; }, ".crops[0].load",
               "expected a path"},
        Broken{"LevelTwice", [](json& d) { record(d)["levels"][4]["level"] = "Seeding"; },
               ".crops[0].levels", "more than one entry for Seeding"},
        Broken{"LevelMissing", [](json& d) { record(d)["levels"].erase(4); }, ".crops[0].levels",
               "no entry for Selling"},
        Broken{"CropTwice",
               [](json& d) {
                   // Both copies are sound alone, so the complaint falls on the list and not on
                   // either record.
                   auto& crops = d["objects"][5]["components"][0]["crops"];
                   crops.push_back(crops[0]);
               },
               ".crops", "Rice has two records"}),
    [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace fd

#include <fstream>
#include <string>

#include "tests/support/HeadlessAppTest.h"

namespace {

using headless::HeadlessAppTest;

constexpr const char* kMap =
    "ID,Items,Notes,Link,Color,PosX,PosY\n"
    "1,Garden plan,,,0,640.000000,360.000000\n"
    "1.1,Vegetables,,,1,800.000000,450.000000\n"
    "1.1.1,Beans,,,1,900.000000,520.000000\n"
    "1.2,Flowers,,,3,480.000000,250.000000\n";

class ImportScenarioTest : public HeadlessAppTest {};

// The three ways a user hands the desktop app a file: on the command line, and (as a dropped
// file is) through the script's import, each waiting until the app is ready for it.
TEST_F(ImportScenarioTest, FilesGivenOnTheCommandLineOrDroppedBecomeNewMaps) {
    std::ofstream(dir_ + "/garden.csv") << kMap;
    std::ofstream(dir_ + "/notes.txt") << "just some notes\n";
    ASSERT_EQ(runText("wait 4\n"
                      "dump first.json\n"
                      "import notes.txt\n"
                      "import nowhere.csv\n"
                      "wait 0.5\n"
                      "import garden.csv\n"
                      "wait 2\n"
                      "dump second.json\n",
                      "1280x720", "--import garden.csv"),
              0)
        << output_;
    const auto first = dump("first.json");
    ASSERT_FALSE(first.is_discarded());
    for (const char* title : {"Garden plan", "Vegetables", "Beans", "Flowers"}) {
        EXPECT_TRUE(hasText(first, title)) << title;
    }
    EXPECT_NE(output_.find("message-box: Invalid format: Please check the format of the csv file you are "
                           "tring to import."),
              std::string::npos)
        << output_;
    EXPECT_NE(output_.find("message-box: Error: File does not exists."), std::string::npos) << output_;
    const auto second = dump("second.json");
    ASSERT_FALSE(second.is_discarded());
    EXPECT_TRUE(hasText(second, "Beans"));
}

}  // namespace

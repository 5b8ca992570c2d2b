// Runs the real app in its headless host from a test and reads back what it dumped.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace headless {

using nlohmann::json;

// Each test gets a fresh directory; scripts run with it as the current directory, so relative
// shot and dump names land there, and the app's data lives in its data/ folder.
class HeadlessAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/iw-scenario-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Runs the app with the script file; returns its exit status. Its output goes to output_.
    // extraArgs are added to the command line as they are (quote them).
    int run(const std::string& scriptPath, const std::string& window = "1280x720",
            const std::string& extraArgs = "") {
        const std::string cmd = "cd '" + dir_ + "' && '" IW_BINARY_DIR "/ideaweave' --headless --data-dir '" +
                                dir_ + "/data' --window " + window + " --seed 1 --lang en " + extraArgs +
                                " --script '" + scriptPath + "' > '" + dir_ + "/out.txt' 2>&1";
        const int rc = std::system(cmd.c_str());
        output_ = readFile(dir_ + "/out.txt");
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    int runText(const std::string& script, const std::string& window = "1280x720",
                const std::string& extraArgs = "") {
        std::ofstream(dir_ + "/script.txt") << script;
        return run(dir_ + "/script.txt", window, extraArgs);
    }

    // A dump written by the script; discarded (is_discarded()) when missing or unreadable.
    json dump(const std::string& name) const {
        return json::parse(readFile(dir_ + "/" + name), nullptr, false);
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void walk(const json& n, const std::function<void(const json&)>& f) {
        f(n);
        if (n.contains("children"))
            for (const json& c : n["children"]) walk(c, f);
    }
    // Texts of every shown label and text box, in drawing order.
    static std::vector<std::string> shownTexts(const json& root) {
        std::vector<std::string> out;
        walk(root, [&](const json& n) {
            if (n.contains("text") && n.value("shown", false)) out.push_back(n["text"]);
        });
        return out;
    }
    static bool hasText(const json& root, const std::string& t) {
        const auto v = shownTexts(root);
        return std::find(v.begin(), v.end(), t) != v.end();
    }

    std::string dir_, output_;
};

}  // namespace headless

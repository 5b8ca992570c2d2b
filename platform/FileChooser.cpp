/*
 * Runs a desktop file chooser as a child process and collects its answer over later frames.
 * choosePicture() spawns the program with its standard output on a pipe and keeps the pid, the
 * read end and the callback in one shared state. poll() gathers the output and, once the pipe has
 * ended, checks the exit status and hands over the path. An installed hook bypasses all of that
 * and answers at once.
 */
#include "platform/FileChooser.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>

#include "engine/Log.h"

extern char** environ;

namespace {

constexpr const char* kTitle = "Choose a picture for the node";

struct OpenChooser {
    pid_t pid = -1;
    int fd = -1;
    std::string output;
    FileChooser::Chosen onChosen;
};

// One chooser at a time: choosePicture() fills this state and poll() resets it, with a pid above 0
// marking an open one.
OpenChooser& open() {
    static OpenChooser chooser;
    return chooser;
}

bool allowed = false;

bool isExecutableIn(const std::string& dir, const std::string& program) {
    // An empty PATH entry stands for the current directory, so "" is tested as "./zenity".
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + program;
    return ::access(path.c_str(), X_OK) == 0;
}

std::string chosenPath(std::string output) {
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

}  // namespace

FileChooser::Hook FileChooser::hook;

void FileChooser::setAllowed(bool a) {
    allowed = a;
}

std::vector<std::string> FileChooser::chooserCommand(const std::string& path) {
    std::vector<std::string> found;
    std::stringstream dirs(path);
    std::vector<std::string> list;
    for (std::string dir; std::getline(dirs, dir, ':');) list.push_back(dir);
    for (const std::string& dir : list) {
        if (isExecutableIn(dir, "zenity"))
            return {"zenity", "--file-selection", std::string("--title=") + kTitle,
                    "--file-filter=PNG and JPEG pictures | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG"};
    }
    // Reached only when no directory has zenity: with PATH "/a:/b", kdialog in /a and zenity in
    // /b, zenity still wins.
    for (const std::string& dir : list) {
        if (isExecutableIn(dir, "kdialog"))
            return {"kdialog", "--title",
                    kTitle,    "--getopenfilename",
                    ".",       "*.png *.PNG *.jpg *.JPG *.jpeg *.JPEG|PNG and JPEG pictures"};
    }
    return found;
}

bool FileChooser::isOpen() {
    return open().pid > 0;
}

bool FileChooser::choosePicture(Chosen onChosen) {
    const char* path = std::getenv("PATH");
    const std::vector<std::string> argv = chooserCommand(path ? path : "");
    // The hook comes before the allowed check, so it answers even where no chooser may start.
    if (hook) {
        const std::string chosen = hook(argv);
        if (!chosen.empty() && onChosen) onChosen(chosen);
        return true;
    }
    if (!allowed || argv.empty()) return false;
    if (isOpen()) return true;

    int fds[2];
    // Close-on-exec keeps the pipe out of the child, apart from the copy that dup2 makes as its
    // standard output.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<std::string> args = argv;
    std::vector<char*> cargs;
    for (std::string& a : args) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, args.front().c_str(), &actions, nullptr, cargs.data(), environ);
    // The parent has to give up its write end after the spawn, or poll() would never see the end
    // of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        eng::Log::info("chooser: cannot start %s: %s", args.front().c_str(), std::strerror(rc));
        return false;
    }
    ::fcntl(fds[0], F_SETFL, ::fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    OpenChooser& c = open();
    c.pid = pid;
    c.fd = fds[0];
    c.output.clear();
    c.onChosen = std::move(onChosen);
    return true;
}

void FileChooser::poll() {
    OpenChooser& c = open();
    if (c.pid <= 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(c.fd, buffer, sizeof buffer);
        if (n > 0) {
            c.output.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;  // nothing more yet
        break;              // the chooser closed its output
    }
    int status = 0;
    pid_t r;
    do {
        r = ::waitpid(c.pid, &status, 0);
    } while (r < 0 && errno == EINTR);
    ::close(c.fd);
    const bool chosen = r > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    const std::string path = chosenPath(std::move(c.output));
    // The state is reset before the callback runs, so the callback finds isOpen() false and may
    // start another chooser.
    Chosen onChosen = std::move(c.onChosen);
    c = OpenChooser();
    if (chosen && !path.empty() && onChosen) onChosen(path);
}

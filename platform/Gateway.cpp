/*
 * Carries the core's requests to whatever serves them on the desktop: web page and login calls go
 * through JavaBridge's table of host methods, picture requests to the installed PlatformHost,
 * exports to DesktopSharing and picture choosing to FileChooser. A request whose bridge method or
 * host is absent ends with a log line at most. Answers come back separately: registerNatives()
 * must have run before the host can report a login by name, and a chosen picture arrives in a
 * callback.
 */
#include "platform/Gateway.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/MessageBox.h"
#include "engine/SettingsStore.h"
#include "platform/DesktopSharing.h"
#include "platform/FileChooser.h"
#include "platform/JavaBridge.h"
#include "platform/PlatformHost.h"

namespace {
constexpr const char* kComingSoonText = "Coming soon.. Check for updates.";
constexpr const char* kDropPictureText =
    "To give this node a picture, drop a PNG or JPEG file from your file manager on it.";

// Decimal text to an integer: leading blanks and a sign allowed, parsing stops at the first
// non-digit; no digits or a value out of range give 0.
int parseDecimal(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars accepts a minus but no plus, so a plus is skipped here: " +42abc" gives 42 and
    // "-7" gives -7.
    if (p < end && *p == '+') ++p;
    int value = 0;
    const auto [ptr, ec] = std::from_chars(p, end, value);
    (void)ptr;
    // "99999999999" does not fit an int, so ec reports an error and the result is 0.
    return ec == std::errc() ? value : 0;
}
}  // namespace

void Gateway::registerNatives() {
    JavaBridge::instance().registerNative(kLoginCallback, &Gateway::sendLoginData);
}

// Only the middle argument counts: "42" reaches the host as userLoggedIn(42). Without an installed
// host the login is dropped.
void Gateway::sendLoginData(const std::string&, const std::string& userId, const std::string&) {
    const int id = parseDecimal(userId);
    if (PlatformHost* host = PlatformHost::current()) host->userLoggedIn(id);
}

std::string Gateway::getlanguage() const {
    return eng::Application::getLanguageCode();
}

std::string Gateway::getAppName() const {
    return kAppName;
}

// Pads a single digit with a zero, 5 to "05", and leaves 12 as "12".
std::string Gateway::getTwoDigitNo(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, n > 9 ? "%d" : "0%d", n);
    return buf;
}

// tm counts years from 1900 and months from 0, so tm_year 115 and tm_mon 2 print as 2015-03.
std::string Gateway::formatTime(const std::tm& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d-%s-%s %s:%s:%s", t.tm_year + 1900, getTwoDigitNo(t.tm_mon + 1).c_str(),
                  getTwoDigitNo(t.tm_mday).c_str(), getTwoDigitNo(t.tm_hour).c_str(),
                  getTwoDigitNo(t.tm_min).c_str(), getTwoDigitNo(t.tm_sec).c_str());
    return buf;
}

std::string Gateway::getCurrentTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string text = formatTime(local);
    // Limited to the first half of scratch_, so a date reformatted in the second half is not
    // overwritten. The caller gets its own std::string copy.
    std::snprintf(scratch_, sizeof scratch_ / 2, "%s", text.c_str());
    return scratch_;
}

// Splits at the first two dashes and the first space after them: "2015-03-07 09:05:03" gives year
// 2015, month 03, day 07 and the time, joined again with the day first. If a separator is missing
// the text comes back unchanged. Only separators are tested, not digits, so "a-b-c d" becomes
// "c-b-a d".
std::string Gateway::getDateInRequiredFormat(const std::string& date) {
    const size_t firstDash = date.find('-');
    if (firstDash == std::string::npos) return date;
    const size_t secondDash = date.find('-', firstDash + 1);
    if (secondDash == std::string::npos) return date;
    const std::string year = date.substr(0, firstDash);
    const std::string month = date.substr(firstDash + 1, secondDash - firstDash - 1);
    const std::string rest = date.substr(secondDash + 1);
    const size_t space = rest.find(' ');
    if (space == std::string::npos) return date;
    const std::string day = rest.substr(0, space);
    const std::string time = rest.substr(space + 1);
    char* out = scratch_ + sizeof scratch_ / 2;
    std::snprintf(out, sizeof scratch_ / 2, "%s-%s-%s %s", day.c_str(), month.c_str(), year.c_str(),
                  time.c_str());
    return out;
}

// The host method must be registered under exactly this class, name and signature. The signature
// promises one string argument, hence the overload that passes address.
void Gateway::openWebPage(const std::string& address) {
    const JavaBridge::StaticMethod* m =
        JavaBridge::instance().findStaticMethod(kHostClass, kWebViewMethod, kWebViewSignature);
    if (m == nullptr) {
        eng::Log::info("gateway: %s.%s not available", kHostClass, kWebViewMethod);
        return;
    }
    JavaBridge::callStaticVoidMethod(*m, address);
}

void Gateway::openRateWebPage() {
    openWebPage(web_addresses::kStorePage);
}

// Only asks the host to show its login; a user id arrives through sendLoginData, not as a result
// here.
void Gateway::showLoginPopup() {
    const JavaBridge::StaticMethod* m =
        JavaBridge::instance().findStaticMethod(kHostClass, kLoginMethod, kLoginSignature);
    if (m == nullptr) {
        eng::Log::info("gateway: %s.%s not available", kHostClass, kLoginMethod);
        return;
    }
    JavaBridge::callStaticVoidMethod(*m);
}

void Gateway::saveMapToIWCloud(int) {}

void Gateway::showComingSoonMsg() {
    eng::MessageBox::show(getLocalizedString(kComingSoonText), getAppName());
}

void Gateway::selectImageFromPhotoroll(bool) {
    // The desktop's file chooser where one is installed; a picture can always be dropped.
    const bool started = FileChooser::choosePicture([](const std::string& path) {
        // Captures nothing of this Gateway, which may be gone by the time poll() delivers the
        // path; the host is looked up at that moment.
        if (PlatformHost* host = PlatformHost::current()) host->pictureChosen(path);
    });
    // Also reached when a chooser is installed but is not allowed or fails to start.
    if (!started) eng::MessageBox::show(getLocalizedString(kDropPictureText), getAppName());
}
void Gateway::saveMapToPhotoRoll() {
    DesktopSharing::saveToPictures();
}
void Gateway::emailMap() {
    DesktopSharing::mailExport();
}
void Gateway::saveToDropBox() {
    showComingSoonMsg();
}
void Gateway::saveToCloudKit() {
    // The desktop has no cloud storage of its own: the export opens in its default application.
    DesktopSharing::openExport();
}
// The second argument has no effect; big alone decides which picture the host is asked for.
void Gateway::getImageWithNodeID(int nodeId, bool, bool big) {
    if (PlatformHost* host = PlatformHost::current()) host->nodePictureWanted(nodeId, big);
}
void Gateway::addImageFromOneNodeToOther(int fromNodeId, int toNodeId) {
    if (PlatformHost* host = PlatformHost::current()) host->nodePictureCopied(fromNodeId, toNodeId);
}
void Gateway::openInCall() {
    DesktopSharing::openExport();
}
void Gateway::show_helpTipsScreen() {}
void Gateway::importMapsFromDropBox() {}
void Gateway::importSelectedMapFromDropBox(int) {}
void Gateway::shareImgOnFacebook(const std::string&) {}
void Gateway::shareApp(int) {}
void Gateway::track_GA_eventWithCategory(const std::string&, const std::string&, const std::string&) {}
void Gateway::feedParentLinkStrToArray(const std::string&, int, int) {}

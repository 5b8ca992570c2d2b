#pragma once

#include <ctime>
#include <string>

// Web addresses of the product and its services, in one place.
namespace web_addresses {
inline constexpr const char* kProductSiteText = "www.ideaweave.app";  // as shown under logos
inline constexpr const char* kCloudService = "https://cloud.ideaweave.app";
inline constexpr const char* kCloudRegistrationPath = "/viewRegistrationMobile.php";
inline constexpr const char* kCloudLoginPath = "/viewLoginMobile.php";  // sign-in page
inline constexpr const char* kStorePage = "https://ideaweave.app/store";
}  // namespace web_addresses

// The one place where the core asks the host platform for something. Short-lived: create one,
// make one call, let it go.
class Gateway {
public:
    static constexpr const char* kAppName = "Ideaweave";
    // The host activity's contract.
    static constexpr const char* kHostClass = "HostActivity";
    static constexpr const char* kWebViewMethod = "callWebView";
    static constexpr const char* kWebViewSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kLoginMethod = "login";
    static constexpr const char* kLoginSignature = "()V";
    static constexpr const char* kLoginCallback = "sendLoginData";

    // Registers the native callbacks the host calls (sendLoginData). Called once at start-up.
    static void registerNatives();
    // The login callback: b is the user id as decimal text (non-numeric gives 0).
    static void sendLoginData(const std::string& a, const std::string& b, const std::string& c);

    // --- texts and language ---
    std::string getLocalizedString(const std::string& text) const { return text; }
    std::string getlanguage() const;
    std::string getAppName() const;

    // --- dates (local time) ---
    static std::string getTwoDigitNo(int n);
    // "2015-03-07 09:05:03"
    std::string getCurrentTime();
    static std::string formatTime(const std::tm& t);
    // "2015-03-07 09:05:03" -> "07-03-2015 09:05:03"; a text not of that form is returned
    // as it was.
    std::string getDateInRequiredFormat(const std::string& date);

    // --- web and store ---
    void openWebPage(const std::string& address);
    void openRateWebPage();

    // --- cloud account ---
    void showLoginPopup();
    void saveMapToIWCloud(int mapId);

    // --- CSV import ---
    // Imports the hierarchy text in a file of the writable directory; a name that would leave
    // that directory is refused like a missing file.
    void parseCSVFile(const std::string& fileName);
    // Tests the text's header and, when it is accepted, starts a new editor scene importing it.
    void parseCSVStringAndPlotMap(const std::string& text);
    // Imports the file at path (one the user chose: a command-line argument or a dropped file).
    void importCSVFileAt(const std::string& path);

    // --- messages ---
    void showComingSoonMsg();

    // --- feature entry points ---
    bool isIOS8Running() const { return false; }
    int getMapSourceID() const { return 0; }
    bool isNetworkAvailable() const { return true; }
    bool isNetworkAvailable_NoAlert() const { return true; }
    void selectImageFromPhotoroll(bool fromCamera);
    void saveMapToPhotoRoll();
    void emailMap();
    void saveToDropBox();
    void saveToCloudKit();
    void getImageWithNodeID(int nodeId, bool a, bool b);
    void addImageFromOneNodeToOther(int fromNodeId, int toNodeId);
    void openInCall();
    void show_helpTipsScreen();
    void importMapsFromDropBox();
    void importSelectedMapFromDropBox(int index);
    void shareImgOnFacebook(const std::string& text);
    void shareApp(int kind);
    void track_GA_eventWithCategory(const std::string& category, const std::string& action,
                                    const std::string& eventLabel);
    void feedParentLinkStrToArray(const std::string& linkedStr, int a, int b);

private:
    char scratch_[512] = {};  // current time in the first half, reformatted date in the second
};

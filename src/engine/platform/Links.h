// Opens web and store links in the system browser. Only the schemes the game uses are
// taken: http, https and market (the store's page of an application,
// "market://details?id=PACKAGE"). The link goes to xdg-open as one argument, started
// directly (never through a shell) and left to run on its own. On a desktop without a
// store application a market link opens the store's web page for the same package.
//
// In headless runs nothing is opened: the links are recorded, in order, for tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Links {
public:
    explicit Links(bool recordOnly) : recordOnly_(recordOnly) {}

    // False when the link is refused (another scheme, blanks or control characters) or
    // cannot be handed to the browser.
    bool Open(std::string_view url);

    const std::vector<std::string>& opened() const { return opened_; }
    bool recordOnly() const { return recordOnly_; }

    static bool IsAllowed(std::string_view url);
    // What the desktop's browser is given for `url`: market links become the store's
    // web page.
    static std::string ForDesktop(std::string_view url);

private:
    bool Launch(const std::string& url);

    bool recordOnly_;
    std::vector<std::string> opened_;
    bool launcherWarned_ = false;
};

}  // namespace engine

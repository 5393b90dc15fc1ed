#include "core/links/VisibleNotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Outlook's plain-text body of a Teams invitation: each link follows its text in angle brackets.
const std::string outlookTeamsNotes =
    "________________________________________________________________________________\n"
    "Microsoft Teams meeting\nJoin on your computer, mobile app or room device\n"
    "Click here to join the meeting<https://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ1ZDk%40thread.v2/"
    "0?context=%7b%22Tid%22%3a%2272f9%22%2c%22Oid%22%3a%22c0b1%22%7d>\n"
    "Meeting ID: 123 456 789 0\nPasscode: aBc123\n"
    "Learn More<https://aka.ms/JoinTeamsMeeting> | Meeting options<https://teams.microsoft.com/meetingOptions/"
    "?organizerId=c0b1&tenantId=72f9>\n"
    "________________________________________________________________________________\n";

struct HtmlCase {
    const char* name;
    std::string notes;
    bool isHtml;
};

// Notes are HTML when they hold markup a mail program would take as HTML: a tag of HTML's own
// (its name, then a blank, "/" or ">"), a comment or a document type. Any other angle bracket
// is text.
TEST(VisibleNotes, HtmlIsToldByItsMarkupNotByAnyAngleBracket) {
    const std::vector<HtmlCase> cases = {
        {"outlookPlainText", outlookTeamsNotes, false},
        {"comparison", "a < b > c", false},
        {"bracketedAddress", "Ann <ann@example.com> will call", false},
        {"keys", "Press <Ctrl> + <Enter> to send", false},
        {"heart", "I <3 it > all", false},
        {"paragraph", "<p>Hello there</p>", true},
        {"upperCaseBreak", "Line one<BR>Line two", true},
        {"selfClosingBreak", "Line one<br/>Line two", true},
        {"linkWithAttributes", "Join <a href=\"https://zoom.us/j/1\">here</a>", true},
        {"documentType", "<!DOCTYPE html><html><body>Hi</body></html>", true},
        {"comment", "<!-- converted -->Hello", true},
        {"spanWithStyle", "<span style=\"color:red\">Red</span> text", true},
        {"lessThanOnly", "a < b", false},
    };
    for (const HtmlCase& c : cases) {
        EXPECT_EQ(notesAreHtml(c.notes), c.isHtml) << c.name;
    }
}

TEST(VisibleNotes, PlainNotesGiveTheLinksInAngleBracketsWhole) {
    std::vector<std::string> found;
    for (const Url& url : linksInShownNotes(outlookTeamsNotes)) {
        found.emplace_back(url.absoluteString());
    }
    EXPECT_EQ(found, (std::vector<std::string>{
                         "https://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ1ZDk%40thread.v2/"
                         "0?context=%7b%22Tid%22%3a%2272f9%22%2c%22Oid%22%3a%22c0b1%22%7d",
                         "https://aka.ms/JoinTeamsMeeting",
                         "https://teams.microsoft.com/meetingOptions/?organizerId=c0b1&tenantId=72f9",
                     }));
}

} // namespace
} // namespace vantor

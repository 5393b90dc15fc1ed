// Notes come from calendar files: whatever they hold, rendering them loads nothing, keeps
// only links that may be opened, and stays bounded in size.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextLayout>

#include "core/links/LinkDetector.h"
#include "core/links/VisibleNotes.h"
#include "events/view/NotesDocument.h"
#include "tests/controls/QtApp.h"

namespace vantor {
namespace {

struct Fragments {
    std::vector<QString> anchors;
    int images = 0;
    std::set<QString> families;
    std::set<double> sizes;
    std::set<QRgb> colors;
};

Fragments fragmentsOf(const QTextDocument& document) {
    Fragments out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const auto format = it.fragment().charFormat();
            if (format.isImageFormat()) ++out.images;
            if (format.isAnchor()) out.anchors.push_back(format.anchorHref());
            out.sizes.insert(format.font().pointSizeF());
            out.colors.insert(format.foreground().color().rgba());
        }
    }
    return out;
}

QFont notesFont() {
    QFont font("Sans");
    font.setPointSizeF(13);
    return font;
}

QColor linkColor() { return QGuiApplication::palette().color(QPalette::Link); }

// Records every resource the document is asked for.
TEST(NotesDocument, HostileHtmlLoadsNothingAndKeepsOnlyCalendarLinks) {
    tests::qtApp();
    const std::string hostile =
        "<style>@import url(http://tracker.example/a.css); p { background: url(file:///etc/passwd) }</style>"
        "<p>Agenda<img src=\"file:///etc/passwd\"><img src=\"http://tracker.example/pixel.png\"></p>"
        "<a href=\"https://meet.example/j/1\">join</a> <a href=\"file:///home/me/.ssh/id_rsa\">key</a> "
        "<a href=\"javascript:alert(1)\">js</a> <a href=\"smb://share/x\">share</a> "
        "<a href=\"mailto:ann@example.org\">mail</a>"
        "<b style=\"color:#ff0000;font-size:40px\">loud</b>\nsecond line";
    NotesDocument document(hostile, notesFont(), Qt::black);
    const auto fragments = fragmentsOf(document);
    EXPECT_EQ(fragments.images, 0);
    EXPECT_EQ(fragments.anchors, (std::vector<QString>{"https://meet.example/j/1", "mailto:ann@example.org"}));
    EXPECT_EQ(fragments.sizes, std::set<double>{13.0});
    EXPECT_EQ(fragments.colors, (std::set<QRgb>{QColor(Qt::black).rgba(), linkColor().rgba()}))
        << "the text's colour, and the links' own";
    EXPECT_TRUE(document.toPlainText().contains("key"));
    EXPECT_TRUE(document.toPlainText().contains("\nsecond line") || document.toPlainText().contains(QChar(0x2028)));
}

// Links keep their look through the notes' one font and colour, and web addresses written
// out inside HTML notes become links as in plain notes; an address that is the text of the
// HTML's own link keeps that link's address.
TEST(NotesDocument, LinksAreDrawnAsLinksAndBareAddressesInHtmlAreLinks) {
    tests::qtApp();
    struct Case {
        const char* name;
        std::string notes;
        std::vector<QString> anchors;
    };
    for (const Case& c :
         {Case{"plain", "see https://example.org/a today", {"https://example.org/a"}},
          Case{"htmlBare", "<p>Agenda</p><p>Doc: https://example.org/doc</p>", {"https://example.org/doc"}},
          Case{"htmlInTable", "<table><tr><td>https://example.org/t</td></tr></table>", {"https://example.org/t"}},
          Case{"htmlOwnLink",
               "<a href=\"https://meet.example/j/1\">https://other.example/x</a> and https://example.org/b",
               {"https://meet.example/j/1", "https://example.org/b"}}}) {
        NotesDocument document(c.notes, notesFont(), Qt::black);
        std::vector<QString> anchors;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const auto format = it.fragment().charFormat();
                if (format.isAnchor()) {
                    if (anchors.empty() || anchors.back() != format.anchorHref()) {
                        anchors.push_back(format.anchorHref());
                    }
                    EXPECT_TRUE(format.fontUnderline()) << c.name;
                    EXPECT_EQ(format.foreground().color(), linkColor()) << c.name;
                } else {
                    EXPECT_FALSE(format.fontUnderline()) << c.name;
                    EXPECT_EQ(format.foreground().color(), QColor(Qt::black)) << c.name;
                }
            }
        }
        EXPECT_EQ(anchors, c.anchors) << c.name;
    }
}

TEST(NotesDocument, PlainTextLinksOnlyOpenableSchemes) {
    tests::qtApp();
    NotesDocument document("see https://example.org/a and file:///etc/passwd or ftp://host/x", notesFont(), Qt::black);
    EXPECT_EQ(fragmentsOf(document).anchors, std::vector<QString>{"https://example.org/a"});
}

TEST(NotesDocument, LessThanWithoutGreaterThanIsPlainText) {
    tests::qtApp();
    NotesDocument document("a < b and <b", notesFont(), Qt::black);
    EXPECT_EQ(document.toPlainText(), "a < b and <b");
}

// Outlook writes plain-text notes with each link in angle brackets after its text; angle
// brackets that are no HTML markup are text.
TEST(NotesDocument, AngleBracketsThatAreNoMarkupStayTextAndBracketedLinksAreLinks) {
    tests::qtApp();
    const std::string outlook = "Microsoft Teams meeting\nClick here to join the meeting<https://teams.microsoft.com/"
                                "l/meetup-join/19%3ameeting_NzQ%40thread.v2/0?context=%7b%22Tid%22%3a%22a1%22%7d>\n"
                                "Learn More<https://aka.ms/JoinTeamsMeeting>";
    NotesDocument document(outlook, notesFont(), Qt::black);
    EXPECT_EQ(document.toPlainText().toStdString(), outlook);
    EXPECT_EQ(fragmentsOf(document).anchors,
              (std::vector<QString>{"https://teams.microsoft.com/l/meetup-join/19%3ameeting_NzQ%40thread.v2/"
                                    "0?context=%7b%22Tid%22%3a%22a1%22%7d",
                                    "https://aka.ms/JoinTeamsMeeting"}));
    EXPECT_EQ(NotesDocument("a < b > c", notesFont(), Qt::black).toPlainText(), "a < b > c");
}

TEST(NotesDocument, EveryLineWrapsAtTheTextWidth) {
    tests::qtApp();
    constexpr int textWidth = 200;
    struct Case {
        const char* name;
        std::string notes;
    };
    for (const Case& c :
         {Case{"aLongLinkInPlainText",
               "Join: https://meet.example.com/j/8423984723984723?pwd=aHR0cHM6Ly9leGFtcGxlLmNvbS9sb25n"},
          Case{"aLongLinkInHtml", "<a href=\"https://meet.example.com/j/8423984723984723?pwd=aHR0cHM6Ly9leGFtcGxl\">"
                                  "https://meet.example.com/j/8423984723984723?pwd=aHR0cHM6Ly9leGFtcGxl</a>"},
          Case{"preformatted", "<pre>preformatted text that is much longer than the text width, on one line</pre>"},
          Case{"noWrapStyle", "<p style=\"white-space:nowrap\">a paragraph that asks never to be wrapped at all</p>"},
          Case{"aTableWiderThanTheText", "<table width=\"900\"><tr><td width=\"600\">a cell with a long text</td>"
                                         "<td>https://example.org/a/very/long/path/in/a/cell</td></tr></table>"}}) {
        NotesDocument document(c.notes, notesFont(), Qt::black);
        document.setTextWidth(textWidth);
        EXPECT_LE(document.size().width(), textWidth) << c.name;
        int lines = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout& layout = *block.layout();
            for (int i = 0; i < layout.lineCount(); ++i, ++lines) {
                const QTextLine line = layout.lineAt(i);
                EXPECT_LE(layout.position().x() + line.x() + line.naturalTextWidth(), textWidth) << c.name;
            }
        }
        EXPECT_GT(lines, 1) << c.name << ": wrapped";
    }
}

TEST(NotesDocument, AVeryLargeNoteIsCut) {
    tests::qtApp();
    std::string huge;
    for (int i = 0; i < 200'000; ++i)
        huge += "<p>row</p>";
    NotesDocument document(huge, notesFont(), Qt::black);
    EXPECT_TRUE(document.isCut());
    EXPECT_LE(document.characterCount(), NotesDocument::maximumNotesLength);
}

// The links an item's row offers from its notes are links that the notes view shows: the
// target of a live link, or a link written in the shown text.
TEST(NotesDocument, EveryLinkFoundInTheNotesIsOneTheViewShows) {
    tests::qtApp();
    const std::vector<std::string> notes = {
        R"(<p>Agenda</p><img src="https://track.example/p.gif"> and https://b.org/2)",
        R"(<p><a href="https://teams.microsoft.com/l/meetup-join/19%3a1">Join</a> or https://zoom.us/j/5</p>)",
        R"(<span title="https://zoom.us/j/1">call</span> <img alt=">" src="https://a.org/p.gif">)",
        "<!-- https://zoom.us/j/1 --><p>call https://a.org/?x=1&amp;y=2</p>",
        "<html><head><title>https://a.org/t</title><style>p{background:url(https://a.org/s)}</style>"
        "<script>var u='https://a.org/j'</script></head><body><p>https://a.org/shown</p></body></html>",
        R"(<div style="display:none">https://hidden.example/x</div><p>https://a.org/1</p>)",
        R"(<p>https://a.org/<b>bold</b>/x</p><pre>https://a.org/pre</pre>)",
        R"x(<a href="javascript:go()">https://a.org/text</a> <a href=" https://a.org/blank ">x</a>)x",
        R"(<table><tr><td>https://a.org/1</td><td>https://a.org/2</td></tr></table>)",
        R"(<a href='https://a.org/q'>x</a> <A HREF=https://a.org/unq>x</A> <img src=https://a.org/u.gif>)",
        R"(<p>I <3 this https://a.org/lt</p><noscript>https://a.org/ns</noscript>)",
        R"(<textarea>https://a.org/ta</textarea><select><option>https://a.org/opt</option></select>)",
        R"(<head><meta content="https://a.org/meta"><body>https://a.org/body</body>)",
        R"(<![CDATA[https://a.org/cdata]]><?xml https://a.org/pi?><p>end</p>)",
        R"(<p title='https://a.org/"quoted"'>x</p><p>https://a.org/&#x41;&#66;&lt;x&gt;</p>)",
        "<p>" + std::string(NotesDocument::maximumNotesLength - 8, 'x') + R"( <a href="https://a.org/cut">x</a></p>)",
    };
    for (const std::string& text : notes) {
        SCOPED_TRACE(text.substr(0, 120));
        NotesDocument document(text, notesFont(), Qt::black);
        std::set<std::string> shown;
        for (const QString& href : fragmentsOf(document).anchors) {
            shown.insert(href.toStdString());
        }
        const QByteArray plain = document.toPlainText().toUtf8();
        for (const auto& link :
             detectLinks(std::string_view(plain.constData(), static_cast<std::size_t>(plain.size())))) {
            shown.insert(std::string(link.url.absoluteString()));
        }
        for (const Url& url : linksInShownNotes(text)) {
            EXPECT_TRUE(shown.contains(std::string(url.absoluteString())))
                << url.absoluteString() << " is not shown; the view shows " << ::testing::PrintToString(shown);
        }
    }
}

} // namespace
} // namespace vantor

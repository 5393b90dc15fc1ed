#include "events/view/NotesDocument.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <vector>

#include "core/links/CalendarLinks.h"
#include "core/links/LinkDetector.h"

namespace vantor {
namespace {

bool isOpenable(const QString& href) {
    const auto url = Url::parse(href.toStdString());
    return url && isOpenableCalendarLink(*url);
}

} // namespace

NotesDocument::NotesDocument(const std::string& notes, const QFont& font, const QColor& color, QObject* parent) :
      QTextDocument(parent) {
    QString text = QString::fromStdString(notes);
    if (text.size() > maximumNotesLength) {
        text.truncate(maximumNotesLength);
        text.append(QChar(0x2026));
        isCut_ = true;
    }
    setDocumentMargin(0);
    setDefaultFont(font);
    QTextOption option = defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setDefaultTextOption(option);
    if (notesAreHtml(text.toStdString())) {
        QString html = text;
        html.replace("\n", "<br>");
        setHtml(html);
        keepOnlyOpenableLinks();
        letEveryLineWrap();
    } else {
        setPlainText(text);
    }
    // Web addresses written out in the text become live links, in HTML notes too.
    linkBareAddresses();
    // One font and colour for all of it, whatever the HTML asked for; links then drawn as links.
    QTextCursor all(this);
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(color);
    all.mergeCharFormat(format);
    drawLinksAsLinks();
}

QVariant NotesDocument::loadResource(int, const QUrl&) { return {}; }

void NotesDocument::keepOnlyOpenableLinks() {
    struct Change {
        int position;
        int length;
        bool isImage;
        QTextCharFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat() || (format.isAnchor() && !isOpenable(format.anchorHref()))) {
                changes.push_back({fragment.position(), fragment.length(), format.isImageFormat(), format});
            }
        }
    }
    // From the end, so that removing an image leaves the earlier positions as they are.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        QTextCursor cursor(this);
        cursor.setPosition(change->position);
        cursor.setPosition(change->position + change->length, QTextCursor::KeepAnchor);
        if (change->isImage) {
            // An image would be a request for a resource; it is left out.
            cursor.removeSelectedText();
        } else {
            QTextCharFormat plain = change->format;
            plain.setAnchor(false);
            plain.setAnchorHref({});
            plain.setFontUnderline(false);
            cursor.setCharFormat(plain);
        }
    }
}

void NotesDocument::letEveryLineWrap() {
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().nonBreakableLines()) { // <pre>, white-space: nowrap
            QTextBlockFormat format = block.blockFormat();
            format.setNonBreakableLines(false);
            QTextCursor(block).setBlockFormat(format);
        }
    }
    std::vector<QTextFrame*> frames{rootFrame()};
    while (!frames.empty()) {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            // As wide as its cells need, which wrap: no fixed or percentage widths.
            QTextTableFormat format = table->format();
            format.setWidth(QTextLength());
            format.clearColumnWidthConstraints();
            table->setFormat(format);
        }
        const QList<QTextFrame*> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
    }
}

void NotesDocument::linkBareAddresses() {
    struct Link {
        int position;
        int length;
        QString href;
    };
    std::vector<Link> links;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const QByteArray utf8 = text.toUtf8();
        for (const auto& link :
             detectLinks(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))) {
            if (!isOpenableCalendarLink(link.url)) {
                continue;
            }
            const auto start = QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(link.offset)).size();
            const auto length =
                QString::fromUtf8(utf8.constData() + link.offset, static_cast<qsizetype>(link.length)).size();
            const int position = block.position() + static_cast<int>(start);
            if (!touchesAnchor(block, position, static_cast<int>(length))) {
                links.push_back({position, static_cast<int>(length), QString::fromUtf8(link.url.absoluteString())});
            }
        }
    }
    for (const Link& link : links) {
        QTextCursor cursor(this);
        cursor.setPosition(link.position);
        cursor.setPosition(link.position + link.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setAnchor(true);
        format.setAnchorHref(link.href);
        cursor.mergeCharFormat(format);
    }
}

bool NotesDocument::touchesAnchor(const QTextBlock& block, int position, int length) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const bool overlaps =
            fragment.position() < position + length && position < fragment.position() + fragment.length();
        if (overlaps && fragment.charFormat().isAnchor()) {
            return true; // the HTML's own link, which keeps its own address
        }
    }
    return false;
}

void NotesDocument::drawLinksAsLinks() {
    const QColor linkColor = QGuiApplication::palette().color(QPalette::Link);
    std::vector<std::pair<int, int>> anchors;
    for (QTextBlock block = begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor()) {
                anchors.emplace_back(fragment.position(), fragment.length());
            }
        }
    }
    for (const auto& [position, length] : anchors) {
        QTextCursor cursor(this);
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontUnderline(true);
        format.setForeground(linkColor);
        cursor.mergeCharFormat(format);
    }
}

} // namespace vantor

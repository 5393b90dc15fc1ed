#pragma once

#include <optional>

#include <QImage>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

class QMenu;
class QWidget;

namespace vantor::statusbar {

// One item of the status bar: an image (the icon part; an alpha-only image is a template and
// is painted in the bar's or panel's text colour) beside a text, or a view of its own.
// Clicks arrive as signals with the screen point of the click. Made by a StatusBar; main
// thread only.
class StatusItem : public QObject {
    Q_OBJECT

public:
    const QString& autosaveName() const { return autosaveName_; }

    virtual void setImage(const QImage& image) = 0;
    virtual void setText(const QString& text) = 0;
    // A fixed width in logical pixels, or none to fit the content. Panels size tray items
    // themselves and ignore it; an item that shows a view of its own is as wide as the view.
    virtual void setLength(std::optional<int> length) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // The rectangle, in screen coordinates, that a popover for this item hangs below: the
    // item's own frame where it is known, else the point of its latest click.
    virtual QRect screenRect() const = 0;
    // Shows the widget in place of the image and text where the bar can hold widgets (the
    // bar window); a panel keeps showing the image and text, and the widget is never shown
    // as a window of its own. The bar does not take the widget: when the item goes it hands
    // the widget back hidden and without a parent. The widget must outlive the item.
    virtual void setCustomView(QWidget* view) = 0;
    // The item's picture drawn square at several sizes (16 to 48 pixels) for trays that show
    // only an icon, squared to the panel's icon size: there it stands in for the image, so
    // it must carry on its own what the item says. The bar window ignores it.
    virtual void setIconSquares(const QList<QImage>& squares) { (void)squares; }
    // The item's whole picture, its text included, for a bar that shows pictures of any
    // width: the bar window shows it in place of the image and text. Trays ignore it.
    virtual void setWideImage(const QImage& image) { (void)image; }
    // The menu a panel's tray shows itself on a right click on the item (over D-Bus; the
    // panel draws it, and choosing an entry triggers its action here), or none. A tray that
    // shows the menu does not report that right click. The bar window draws no menus of its
    // own: there, and on trays that ask the program to show its menu, the click arrives as
    // rightClicked and the owner pops the menu up. The item does not take the menu; a menu
    // that goes leaves an empty one. By default the item shows no menu of its own.
    virtual void setMenu(QMenu* menu) { (void)menu; }

signals:
    void leftClicked(QPoint screenPoint);
    void rightClicked(QPoint screenPoint);

protected:
    explicit StatusItem(QString autosaveName) : autosaveName_(std::move(autosaveName)) {}

private:
    const QString autosaveName_;
};

} // namespace vantor::statusbar

#include "shell/app/MainItemPictures.h"

#include <QGuiApplication>
#include <QPainter>

#include <string>
#include <utility>
#include <vector>

#include "controls/SymbolImages.h"
#include "core/dates/DateProviding.h"
#include "platform/rx/operators/CombineLatest.h"
#include "platform/rx/operators/Filtering.h"
#include "platform/rx/operators/Transform.h"
#include "platform/rx/qt/Bind.h"
#include "platform/statusbar/StatusItem.h"
#include "settings/model/SettingsViewModel.h"
#include "shell/status/model/StatusItemSquares.h"
#include "shell/status/model/StatusItemViewModel.h"

namespace vantor::shell {

namespace {

// What the main item shows: the icon part and the label.
struct ItemIconAndLabel {
    QImage icon;
    std::string label;
};

double screenScale() { return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0; }

// A template image at the screen's scale, alpha only.
QImage templateImage(const TemplateImage& image) {
    const double scale = screenScale();
    QImage rendered = image.render(scale).convertToFormat(QImage::Format_Alpha8);
    rendered.setDevicePixelRatio(scale);
    return rendered;
}

} // namespace

TemplateImage giftSymbol(double pointSize) {
    return TemplateImage{QSizeF(pointSize, pointSize), [pointSize](QPainter& painter) {
                             painter.drawImage(QRectF(0, 0, pointSize, pointSize), controls::SymbolImages::gift());
                         }};
}

void bindMainItemPictures(statusbar::StatusItem& item, const StatusItemViewModel& viewModel,
                          const SettingsViewModel& settings, rx::Observable<rx::Unit> refreshes,
                          std::shared_ptr<const DateProviding> dateProvider, QObject& context) {
    rx::qt::bind(viewModel.image(), &context,
                 [&item](const TemplateImage& image) { item.setWideImage(templateImage(image)); });
    const auto iconAndLabel = rx::combineLatest(
        viewModel.iconsAndText(), settings.showStatusItemBackground(),
        [](const IconsAndText& iconsAndText, bool background) {
            return ItemIconAndLabel{trayIconPicture(iconsAndText.images, background, screenScale()), iconsAndText.text};
        });
    rx::qt::bind(iconAndLabel, &context, [&item](const ItemIconAndLabel& shown) {
        item.setImage(shown.icon);
        item.setText(QString::fromStdString(shown.label));
    });
    const auto frame = rx::combineLatest(settings.showStatusItemIcon(), settings.statusItemIconStyle(),
                                         settings.showStatusItemBackground(), dateSquareFrame);
    // Drawn anew on every refresh, so a new day shows.
    const auto squares =
        rx::combineLatest(frame, viewModel.iconsAndText(), std::move(refreshes) | rx::startWith(rx::unit),
                          [dateProvider = std::move(dateProvider)](DateSquareFrame squareFrame,
                                                                   const IconsAndText& iconsAndText, rx::Unit) {
                              return dateSquares(squareFrame, iconsAndText.birthday, *dateProvider);
                          });
    rx::qt::bind(squares, &context, [&item](const QList<QImage>& pictures) { item.setIconSquares(pictures); });
}

} // namespace vantor::shell

#include "settings/view/about/AboutViewController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/Fonts.h"
#include "controls/Label.h"
#include "controls/Palette.h"
#include "controls/Spacers.h"
#include "core/text/LocalizedTexts.h"
#include "core/update/BuildInfo.h"
#include "platform/rx/qt/Bind.h"

namespace vantor {

namespace {

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = controls::systemFont(size);
    font.setWeight(weight);
    return font;
}

controls::Label* centredLabel(const QString& text) {
    auto* label = new controls::Label(text);
    label->setAlignment(Qt::AlignCenter);
    // Low horizontal hugging: the label may grow wider than its text.
    label->setSizePolicy(QSizePolicy::Preferred, label->sizePolicy().verticalPolicy());
    return label;
}

QString linkText(std::string_view address) {
    const QString text = QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())).toHtmlEscaped();
    // Links keep the palette's link colour but are not underlined.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%1</a>").arg(text);
}

} // namespace

AboutViewController::AboutViewController(std::shared_ptr<UpdateChecker> updateChecker,
                                         std::shared_ptr<WorkspaceServiceProviding> workspace, QWidget* parent) :
      QWidget(parent),
      updateChecker_(std::move(updateChecker)), workspace_(std::move(workspace)),
      quitButton_(new QPushButton(QString::fromStdString(texts::quit()))), linkView_(new QLabel),
      newVersionButton_(new QPushButton) {
    quitButton_->setFocusPolicy(Qt::NoFocus);
    connect(quitButton_, &QPushButton::clicked, qApp, &QCoreApplication::quit, Qt::QueuedConnection);

    linkView_->setTextFormat(Qt::RichText);
    linkView_->setText(linkText(productWebPage));
    linkView_->setAutoFillBackground(false);
    linkView_->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    linkView_->setOpenExternalLinks(false);
    linkView_->setAlignment(Qt::AlignCenter);
    linkView_->setWordWrap(false);
    linkView_->setFixedHeight(15);
    connect(linkView_, &QLabel::linkActivated, this, [this](const QString& link) {
        if (const auto url = Url::parse(link.toStdString())) {
            workspace_->open(*url);
        }
    });

    newVersionButton_->setFocusPolicy(Qt::NoFocus);
    connect(newVersionButton_, &QPushButton::clicked, this, &AboutViewController::openReleasePage);

    loadView();
    rx::qt::bind(updateChecker_->buttonTitleChanges(), this,
                 [this](const std::optional<std::string>& title) { showNewVersionButton(title); });
    updateChecker_->start();
}

AboutViewController::~AboutViewController() = default;

void AboutViewController::openReleasePage() { updateChecker_->openReleasePage(); }

void AboutViewController::showNewVersionButton(const std::optional<std::string>& title) {
    if (title) {
        newVersionButton_->setText(QString::fromStdString(*title));
    }
    newVersionButton_->setVisible(title.has_value());
}

void AboutViewController::loadView() {
    showNewVersionButton(updateChecker_->storedButtonTitle());

    auto* stack = new QVBoxLayout(this);
    stack->setAlignment(Qt::AlignHCenter);
    stack->setContentsMargins(0, 0, 0, 1);

    auto* name = centredLabel(QStringLiteral("Vantor Calendar"));
    name->setFont(systemFont(16, QFont::DemiBold));
    auto* version = centredLabel(QString::fromStdString(appVersion()));
    version->setFont(systemFont(13, QFont::Normal));
    auto* build = centredLabel(QString::fromStdString(buildInfo::buildDate() + " - " + buildInfo::buildTime()));
    QPalette dimmed = build->palette();
    dimmed.setColor(QPalette::WindowText, controls::systemColor(controls::SystemColor::secondaryLabel));
    build->setPalette(dimmed);
    auto* maker = centredLabel(QStringLiteral("Quorvane"));
    maker->setFont(systemFont(16, QFont::Normal));

    stack->addWidget(name, 0, Qt::AlignHCenter);
    stack->addWidget(controls::makeFixedHeightSpacer(0).release());
    stack->addWidget(version, 0, Qt::AlignHCenter);
    stack->addWidget(build, 0, Qt::AlignHCenter);
    stack->addWidget(controls::makeFixedHeightSpacer(4).release());
    stack->addWidget(maker, 0, Qt::AlignHCenter);
    stack->addWidget(controls::makeFixedHeightSpacer(4).release());
    stack->addWidget(linkView_, 0, Qt::AlignHCenter);
    stack->addWidget(newVersionButton_, 0, Qt::AlignHCenter);
    stack->addWidget(controls::makeFixedHeightSpacer(4).release());
    stack->addWidget(quitButton_, 0, Qt::AlignHCenter);
}

} // namespace vantor

#pragma once

#include <memory>

#include <QWidget>

#include "core/services/WorkspaceServiceProviding.h"
#include "core/update/UpdateChecker.h"

class QLabel;
class QPushButton;

namespace vantor {

// The settings window's About tab: the product's name, version and build, the maker, a link
// to the web page, the new-version button and Quit. Making it starts the update checker
// (which asks to notify, then checks at once and hourly); the button follows the checks.
class AboutViewController final : public QWidget {
    Q_OBJECT

public:
    AboutViewController(std::shared_ptr<UpdateChecker> updateChecker,
                        std::shared_ptr<WorkspaceServiceProviding> workspace, QWidget* parent = nullptr);
    ~AboutViewController() override;

    QPushButton& quitButton() const { return *quitButton_; }
    QLabel& linkView() const { return *linkView_; }
    QPushButton& newVersionButton() const { return *newVersionButton_; }
    const std::string& appVersion() const { return updateChecker_->appVersion(); }

    // Opens the release page (the new-version button's action).
    void openReleasePage();

private:
    void loadView();
    void showNewVersionButton(const std::optional<std::string>& title);

    std::shared_ptr<UpdateChecker> updateChecker_;
    std::shared_ptr<WorkspaceServiceProviding> workspace_;
    QPushButton* quitButton_;
    QLabel* linkView_;
    QPushButton* newVersionButton_;
};

} // namespace vantor

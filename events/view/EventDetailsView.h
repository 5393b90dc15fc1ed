#pragma once

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/PopoverMaterial.h"
#include "events/model/EventDetailsViewModel.h"
#include "events/model/actions/MakeContextMenuViewModel.h"

class QMenu;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

namespace vantor::controls {
class ImageButton;
class Label;
} // namespace vantor::controls

namespace vantor::eventviews {

class NotesView;

// The content of a details popover: the header line (title, type icon, link), the URL, the
// location, the date and time, the participants, the notes, and the user's answer or a
// reminder's options, whose button opens the item's menu. Reports itself shown and hidden
// through the model; closes its window once a chosen action is done. The popover that
// shows it takes the material of the settings, also when it changes while open.
class EventDetailsView final : public QWidget {
    Q_OBJECT
public:
    explicit EventDetailsView(std::shared_ptr<EventDetailsViewModel> viewModel, QWidget* parent = nullptr);
    ~EventDetailsView() override;

    const EventDetailsViewModel& viewModel() const { return *viewModel_; }
    QTextBrowser* notesView() const { return notes_; }
    QWidget* participantsView() const { return participants_; }
    QPushButton* optionsButton() const { return optionsButton_; }
    controls::ImageButton* linkButton() const { return linkBtn_; }
    QWidget* headerLine() const { return header_; }
    // The menu of the options button; none when the item has no options.
    QMenu* optionsMenu() const { return optionsMenu_.get(); }
    // Opens the options menu below the options button.
    void showOptionsMenu();

    // Shows an action's failure through the replaceable alert (ActionAlert.h).
    void reportActionError(const std::string& message);

    QSize sizeHint() const override;

    // While shown, the pointer is looked at every pointerPollInterval (Qt sees no pointer
    // outside its windows): once it is off the screen the details are on, they close.
    static constexpr std::chrono::milliseconds pointerPollInterval{100};
    bool watchesPointer() const { return pointerPoll_.isActive(); }
    // One look at the pointer, as the poll takes it.
    void checkPointer();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // Escape closes the details.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpTitleAndDetails(QVBoxLayout& details);
    void setUpParticipants(QVBoxLayout& details);
    void setUpNotes(QVBoxLayout& details);
    void setUpOptions(QVBoxLayout& content);
    void bindContextMenu(const AnyContextMenuViewModel& menuViewModel);
    void setUpMaterial();
    void applyMaterial();

    std::shared_ptr<EventDetailsViewModel> viewModel_;
    QWidget* header_ = nullptr;
    controls::ImageButton* linkBtn_ = nullptr;
    QWidget* participants_ = nullptr;
    QTextBrowser* notes_ = nullptr;
    QPushButton* optionsButton_ = nullptr;
    std::unique_ptr<QMenu> optionsMenu_;
    bool reportedShown_ = false;
    QTimer pointerPoll_;
    std::optional<PopoverMaterial> material_;
};

} // namespace vantor::eventviews

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

#include "shell/keys/view/Keyboard.h"

namespace vantor::shell {
namespace {

// The application lives from the first test to the end of the run, and goes before
// Qt's own statics do.
class ApplicationEnvironment : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "keys_tests";
        static char* argv[] = {name, nullptr};
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { application_.reset(); }

private:
    std::unique_ptr<QApplication> application_;
};

const auto* const environment = testing::AddGlobalTestEnvironment(new ApplicationEnvironment);

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit;
        layout->addWidget(field);
        window.show();
        field->setFocus();
    }

    void press(int qtKey, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(field, &event);
    }

    QWidget window;
    QLineEdit* field = nullptr;
};

TEST_F(KeyboardTest, ConsumedKeysNeverReachTheFocusedField) {
    Keyboard keyboard;
    keyboard.handler = [](const QKeyEvent& event) {
        return event.key() == Qt::Key_X ? Keyboard::Disposition::consume : Keyboard::Disposition::passOn;
    };
    keyboard.installEventMonitor();
    press(Qt::Key_X, "x");
    press(Qt::Key_Y, "y");
    EXPECT_EQ(field->text(), "y");
}

TEST_F(KeyboardTest, HandlerSeesAPressOnceAlsoWhenItTravelsToTheParents) {
    int seen = 0;
    Keyboard keyboard;
    keyboard.handler = [&](const QKeyEvent&) {
        ++seen;
        return Keyboard::Disposition::passOn;
    };
    keyboard.installEventMonitor();
    press(Qt::Key_F5); // the field ignores it, so it goes on to the window
    EXPECT_EQ(seen, 1);
}

TEST_F(KeyboardTest, KeysForAnOpenMenuAreTheMenus) {
    int seen = 0;
    Keyboard keyboard;
    keyboard.handler = [&](const QKeyEvent&) {
        ++seen;
        return Keyboard::Disposition::consume;
    };
    keyboard.installEventMonitor();
    QMenu menu(&window);
    QAction* first = menu.addAction(QStringLiteral("Open"));
    QAction* second = menu.addAction(QStringLiteral("Accept"));
    menu.popup(window.mapToGlobal(QPoint(0, 0)));
    menu.setActiveAction(first);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&menu, &down);

    EXPECT_EQ(seen, 0);
    EXPECT_EQ(menu.activeAction(), second) << "the arrow walked the menu";
    menu.close();
    press(Qt::Key_Down);
    EXPECT_EQ(seen, 1) << "with the menu closed the handler sees keys again";
}

TEST_F(KeyboardTest, RemovedOrEmptyMonitorSeesNothing) {
    int seen = 0;
    Keyboard keyboard;
    keyboard.installEventMonitor();
    EXPECT_FALSE(keyboard.hasEventMonitor());
    keyboard.handler = [&](const QKeyEvent&) {
        ++seen;
        return Keyboard::Disposition::consume;
    };
    keyboard.installEventMonitor();
    keyboard.removeEventMonitor();
    press(Qt::Key_A, "a");
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(field->text(), "a");
}

} // namespace
} // namespace vantor::shell

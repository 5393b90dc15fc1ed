// A small program for the desktop bench: prints what one application shows on screen as the
// accessibility bus (AT-SPI) describes it, so a test can find a row by its text and where it
// is. The program named by the argument must be a Qt program started with
// QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the session bus of DBUS_SESSION_BUS_ADDRESS.
// One line per object that is showing, depth first, its fields separated by tabs:
//   <role>\t<x>\t<y>\t<width>\t<height>\t<name>      the frame in screen coordinates
// Exit code 0 after the whole tree, 2 when there is no accessibility bus, 3 when the
// application is not on it (yet), 1 for a call that failed on the way.
#include <cstdio>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QRect>

namespace {

constexpr auto registryService = "org.a11y.atspi.Registry";
constexpr auto rootPath = "/org/a11y/atspi/accessible/root";
constexpr auto accessibleInterface = "org.a11y.atspi.Accessible";
constexpr auto componentInterface = "org.a11y.atspi.Component";
constexpr unsigned showingState = 25; // ATSPI_STATE_SHOWING: in the first word of the state set
constexpr unsigned screenCoordinates = 0;

struct Reference {
    QString service;
    QString path;
};

class CallFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

QDBusMessage call(const QDBusConnection& bus, const Reference& object, const char* interface, const char* method,
                  const QList<QVariant>& arguments = {}) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(object.service, object.path, QLatin1String(interface), QLatin1String(method));
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        throw CallFailed(
            QStringLiteral("%1 %2 on %3 %4: %5")
                .arg(QLatin1String(interface), QLatin1String(method), object.service, object.path, reply.errorMessage())
                .toStdString());
    }
    return reply;
}

QString name(const QDBusConnection& bus, const Reference& object) {
    const QDBusMessage reply = call(bus, object, "org.freedesktop.DBus.Properties", "Get",
                                    {QLatin1String(accessibleInterface), QStringLiteral("Name")});
    return qvariant_cast<QDBusVariant>(reply.arguments().front()).variant().toString();
}

std::vector<Reference> children(const QDBusConnection& bus, const Reference& object) {
    const QDBusMessage reply = call(bus, object, accessibleInterface, "GetChildren");
    const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().front());
    std::vector<Reference> found;
    argument.beginArray();
    while (!argument.atEnd()) {
        Reference child;
        QDBusObjectPath path;
        argument.beginStructure();
        argument >> child.service >> path;
        argument.endStructure();
        child.path = path.path();
        found.push_back(std::move(child));
    }
    argument.endArray();
    return found;
}

bool isShowing(const QDBusConnection& bus, const Reference& object) {
    const QDBusMessage reply = call(bus, object, accessibleInterface, "GetState");
    QList<uint> words;
    const QVariant value = reply.arguments().front();
    if (value.canConvert<QDBusArgument>()) {
        qvariant_cast<QDBusArgument>(value) >> words;
    } else {
        words = qvariant_cast<QList<uint>>(value);
    }
    return !words.isEmpty() && (words.front() & (1u << showingState)) != 0;
}

QRect extents(const QDBusConnection& bus, const Reference& object) {
    const QDBusMessage reply = call(bus, object, componentInterface, "GetExtents", {QVariant(screenCoordinates)});
    const auto argument = qvariant_cast<QDBusArgument>(reply.arguments().front());
    int x = 0, y = 0, width = 0, height = 0;
    argument.beginStructure();
    argument >> x >> y >> width >> height;
    argument.endStructure();
    return QRect(x, y, width, height);
}

// Prints the object and what it holds, when it is showing; what a hidden object holds is
// hidden with it.
void print(const QDBusConnection& bus, const Reference& object) {
    if (!isShowing(bus, object)) {
        return;
    }
    const QString role = call(bus, object, accessibleInterface, "GetRoleName").arguments().front().toString();
    const QRect frame = extents(bus, object);
    QString shownName = name(bus, object);
    shownName.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    std::printf("%s\t%d\t%d\t%d\t%d\t%s\n", qPrintable(role), frame.x(), frame.y(), frame.width(), frame.height(),
                qPrintable(shownName));
    for (const Reference& child : children(bus, object)) {
        print(bus, child);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: accessible_tree <application name>\n");
        return 1;
    }
    const QString wanted = QString::fromLocal8Bit(argv[1]);
    const QDBusMessage address = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                       QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
        QDBus::Block, 10000);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty()) {
        std::fprintf(stderr, "accessible_tree: no accessibility bus: %s\n", qPrintable(address.errorMessage()));
        return 2;
    }
    const QDBusConnection bus =
        QDBusConnection::connectToBus(address.arguments().front().toString(), QStringLiteral("accessibility"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "accessible_tree: cannot connect to the accessibility bus\n");
        return 2;
    }
    bool found = false;
    try {
        for (const Reference& candidate :
             children(bus, Reference{QLatin1String(registryService), QLatin1String(rootPath)})) {
            QString candidateName;
            try {
                candidateName = name(bus, candidate);
            } catch (const CallFailed&) {
                continue; // a program that left the bus
            }
            if (candidateName != wanted) {
                continue;
            }
            // A program can be on the bus twice (it registered on its own and again when the
            // registry came): each entry's windows.
            found = true;
            for (const Reference& window : children(bus, candidate)) {
                print(bus, window);
            }
        }
    } catch (const CallFailed& failure) {
        std::fprintf(stderr, "accessible_tree: %s\n", failure.what());
        return 1;
    }
    if (found) {
        return 0;
    }
    std::fprintf(stderr, "accessible_tree: %s is not on the accessibility bus\n", qPrintable(wanted));
    return 3;
}

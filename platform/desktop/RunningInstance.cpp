#include "platform/desktop/RunningInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace vantor::desktop {

namespace {

constexpr int answerTimeoutMs = 5000;

} // namespace

const QString SessionBusInstance::serviceName = QStringLiteral("org.vantor.Calendar");
const QString SessionBusInstance::objectPath = QStringLiteral("/org/vantor/Calendar");

SessionBusInstance::SessionBusInstance(QDBusConnection bus) : bus_(std::move(bus)) {}

SessionBusInstance::~SessionBusInstance() {
    if (holdsName_) {
        bus_.unregisterObject(objectPath);
        bus_.unregisterService(serviceName);
    }
}

InstanceChannel::Claim SessionBusInstance::claim() {
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        return Claim::unavailable;
    }
    // The object first, so that a call that finds the name finds the method too.
    bus_.registerObject(objectPath, this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = bus_.interface()->registerService(
        serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        holdsName_ = true;
        return Claim::taken;
    }
    bus_.unregisterObject(objectPath);
    return reply.isValid() ? Claim::heldByAnother : Claim::unavailable;
}

bool SessionBusInstance::isRunning() {
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        return false;
    }
    const QDBusReply<bool> reply = bus_.interface()->isServiceRegistered(serviceName);
    return reply.isValid() && reply.value();
}

std::optional<std::int64_t> SessionBusInstance::runningProcessId() {
    if (!bus_.isConnected() || bus_.interface() == nullptr) {
        return std::nullopt;
    }
    const QDBusReply<uint> reply = bus_.interface()->servicePid(serviceName);
    return reply.isValid() ? std::optional<std::int64_t>(reply.value()) : std::nullopt;
}

std::optional<std::string> SessionBusInstance::toggleRunning() {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, objectPath, serviceName, QStringLiteral("TogglePopover"));
    const QDBusMessage answer = bus_.call(call, QDBus::Block, answerTimeoutMs);
    if (answer.type() == QDBusMessage::ErrorMessage) {
        return answer.errorMessage().toStdString();
    }
    return std::nullopt;
}

void SessionBusInstance::TogglePopover() {
    if (toggleHandler_) {
        toggleHandler_();
    }
}

} // namespace vantor::desktop

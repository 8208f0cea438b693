#include "JexBroadcast.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

const QString kPath = QStringLiteral("/org/jex/Broadcast");
const QString kInterface = QStringLiteral("org.jex.Broadcast");
const QString kMember = QStringLiteral("Message");

} // namespace

bool JexBroadcastMessage(const QString& name)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, kMember);
    signal << name;
    if (!bus.send(signal))
        return false;
    // A call to the bus is answered only after everything sent before it went out: when it
    // returns, the signal is with the bus and nothing is lost if this program ends at once.
    if (QDBusConnectionInterface* daemon = bus.interface())
        daemon->isServiceRegistered(bus.baseService());
    return true;
}

CJexBroadcastListener::CJexBroadcastListener(QObject* parent)
    : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        m_listening = bus.connect(QString(), kPath, kInterface, kMember, this, SLOT(OnMessage(QString)));
}

CJexBroadcastListener::~CJexBroadcastListener()
{
    if (m_listening)
        QDBusConnection::sessionBus().disconnect(QString(), kPath, kInterface, kMember, this,
                                                 SLOT(OnMessage(QString)));
}

void CJexBroadcastListener::OnMessage(const QString& name)
{
    emit Received(name);
}

#pragma once
// The suite's registered window messages ("JEXW PGMICON" after a transfer, "JEXW COMICON" after
// a change of communication settings): every program that shows files or icons of a branch
// listens and refreshes. They travel as a signal on the D-Bus session bus carrying the message
// name; where there is no session bus, a broadcast is skipped quietly.

#include <QObject>
#include <QString>

// Sends `name` to every listener of every program. Returns once the bus has the message (a
// listener handles it on its own thread of events); false when there is no session bus.
bool JexBroadcastMessage(const QString& name);

// Receives the broadcasts of every program, this one included, while it lives.
class CJexBroadcastListener : public QObject {
    Q_OBJECT
public:
    explicit CJexBroadcastListener(QObject* parent = nullptr);
    ~CJexBroadcastListener() override;
    // False when there is no session bus to listen on.
    bool IsListening() const { return m_listening; }

signals:
    void Received(const QString& name);

private slots:
    void OnMessage(const QString& name);

private:
    bool m_listening = false;
};

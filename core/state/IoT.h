#pragma once
#include <QString>

// The stored part of the IoT channel-feed poller (subkey "\IoT").
class TIoT {
public:
    bool Ativo = false;
    bool MonitorarPonto = true;  // poll the time-clock channel
    QString CanalPonto;
    int IntervaloTempo = 30000;  // ms between polls
};

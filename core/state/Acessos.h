#pragma once
#include <QString>
#include <QtGlobal>
#include <array>

// One user of the access device.
struct TRUsuarioAcesso {
    QString Nome;                 // at most 15 characters
    quint16 Ativo = 0;
    std::array<bool, 6> Permissoes{};

    bool operator==(const TRUsuarioAcesso&) const = default;
};

// Programming of the access device. Nothing fills it yet, so it holds zeros;
// only the device kind is read by the program.
struct TRAcessos {
    quint8 Tipo = 0;              // access-device kind
    std::array<TRUsuarioAcesso, 76> Usuarios{};
    quint8 BloqueioErros = 0;     // wrong tries before the lock-out
    quint8 Sensor = 0;
    quint8 ModoRele = 0;
    quint8 TempoAcionamento = 0;
    quint8 TravaPadrao = 0;

    bool operator==(const TRAcessos&) const = default;
};

#pragma once
#include "terminal/cctv/Camera.h"

#include <QString>
#include <QtGlobal>
#include <array>

// One CCTV device (a recorder or an IP camera) with its 32 cameras.
class TEquipamento {
public:
    static constexpr int MaxCameras = 32;
    static constexpr int NumModelos = 10;
    static constexpr quint8 ModeloPadrao = 2;

    // Kinds of camera address.
    enum TipoUrl { Stream = 0, Snapshot = 1 };

    TEquipamento();

    bool Ativado = false;
    quint8 Modelo = ModeloPadrao;
    QString Nome = QStringLiteral("DVR Norlit");
    QString IP = QStringLiteral("192.168.0.100");
    QString Usuario = QStringLiteral("admin");
    // A new device's is SenhaPadraoEquipamento() until the user types its own.
    QString Senha;
    int PortaHTTP = 80;
    int CamerasAtivas = 4;
    QString Url;   // snapshot address of the first camera
    bool Gravar = false;
    std::array<TCamera, MaxCameras> Cameras;

    // The models' names as the device window lists them, and their camera counts.
    static QString NomeModelo(int Modelo);
    static int CamerasModelo(int Modelo);
};

// The password a new device starts with: "SenhaPadraoCFTV" of the settings
// file's "Parametros", "80736" when none is stored.
QString SenhaPadraoEquipamento();

// One camera address (Tipo 0 stream, 1 snapshot) of camera number Numero from 1.
// The credentials never go into an address: the request gets them
// (CredenciaisUrl adds them for a player that takes them only that way).
QString UrlCamera(const TEquipamento& Equipamento, int Tipo, int Numero);
// The address with the device's user and password, for the stream player only;
// never shown, traced or stored.
QString CredenciaisUrl(const TEquipamento& Equipamento, const QString& Url);
// Sets the model and its camera count, and for each of those cameras its
// snapshot address, channel and default name.
void DefineModeloEquipamento(TEquipamento& Equipamento, int Modelo);

/*
 * Describes the known device models and builds camera addresses from a device's IP, port, model
 * and camera number. A model number indexes a fixed table holding a name, a camera count and a
 * path flag; any number outside the table falls back to ModeloPadrao.
 */
#include "terminal/cctv/Equipamento.h"
#include "core/state/Vek.h"

#include <QUrl>

namespace {

struct ModeloCFTV {
    const char* nome;
    int cameras;
    bool isapi;   // snapshot path under "/ISAPI"
};

// Order matters: a device's Modelo, as stored in the settings file, is an index into this list.
constexpr std::array<ModeloCFTV, TEquipamento::NumModelos> modelos{{
    {"DVR Norlit 8 canais", 8, false},
    {"DVR Norlit 16 canais", 16, false},
    {"DVR Norlit 4 canais", 4, false},
    {"DVR Norlit 8 canais (HD)", 8, false},
    {"DVR Norlit 16 canais (HD)", 16, false},
    {"NVR Norlit 16 canais", 16, false},
    {"Câmera IP Norlit", 1, false},
    {"DVR ISAPI 4 canais", 4, true},
    {"DVR ISAPI 8 canais", 8, true},
    {"DVR ISAPI 16 canais", 16, true},
}};

const ModeloCFTV& modelo(int m)
{
    // For example, model 12 or -1 reads as entry 2, the 4-camera model.
    return modelos[size_t(m >= 0 && m < TEquipamento::NumModelos ? m : TEquipamento::ModeloPadrao)];
}

} // namespace

TEquipamento::TEquipamento() : Senha(SenhaPadraoEquipamento())
{
    // Runs after the member defaults, so the addresses use the default IP, port and model. All 32
    // cameras get an address, not just the active ones; channels count from 0 and address numbers
    // from 1.
    Url = UrlCamera(*this, Snapshot, 1);
    for (int i = 0; i < MaxCameras; ++i) {
        TCamera& c = Cameras[size_t(i)];
        c.Url = UrlCamera(*this, Snapshot, i + 1);
        c.Canal = i;
        c.Nome = TCamera::NomePadrao(i + 1);
    }
}

QString SenhaPadraoEquipamento()
{
    QString senha = QStringLiteral("80736");
    // When Vek does not exist yet, the built-in default stays.
    if (Vek)
        Vek->LeParametroTexto(QStringLiteral("SenhaPadraoCFTV"), senha);
    return senha;
}

QString TEquipamento::NomeModelo(int Modelo)
{
    return QString::fromUtf8(modelo(Modelo).nome);
}

int TEquipamento::CamerasModelo(int Modelo)
{
    return modelo(Modelo).cameras;
}

QString UrlCamera(const TEquipamento& Equipamento, int Tipo, int Numero)
{
    const QString base = Equipamento.IP + QLatin1Char(':') + QString::number(Equipamento.PortaHTTP);
    // The camera number is followed by "01": camera 3 gives channel "301", and camera 12 gives
    // "1201".
    const QString canal = QString::number(Numero) + QStringLiteral("01");
    if (Tipo == TEquipamento::Stream)
        return QStringLiteral("rtsp://") + base + QStringLiteral("/Streaming/Channels/") + canal
               + QStringLiteral("?transportmode=unicast");
    // Only models flagged in the table put "/ISAPI" before the channel path.
    const QString isapi = modelo(Equipamento.Modelo).isapi ? QStringLiteral("/ISAPI") : QString();
    return QStringLiteral("http://") + base + isapi + QStringLiteral("/Streaming/channels/") + canal
           + QStringLiteral("/picture");
}

QString CredenciaisUrl(const TEquipamento& Equipamento, const QString& Url)
{
    // Unless there is both a user and a password, the address is returned unchanged.
    if (Equipamento.Usuario.isEmpty() || Equipamento.Senha.isEmpty())
        return Url;
    QUrl u(Url);
    u.setUserName(Equipamento.Usuario);
    u.setPassword(Equipamento.Senha);
    // FullyEncoded percent-encodes any characters of the user or password that an address cannot
    // hold.
    return u.toString(QUrl::FullyEncoded);
}

void DefineModeloEquipamento(TEquipamento& Equipamento, int Modelo)
{
    Equipamento.Modelo = quint8(Modelo >= 0 && Modelo < TEquipamento::NumModelos ? Modelo : TEquipamento::ModeloPadrao);
    Equipamento.CamerasAtivas = TEquipamento::CamerasModelo(Equipamento.Modelo);
    // Only the model's own cameras are reset (for example 8 of 32 for an 8-camera model); the rest
    // keep their settings.
    for (int i = 0; i < Equipamento.CamerasAtivas; ++i) {
        TCamera& c = Equipamento.Cameras[size_t(i)];
        c.Url = UrlCamera(Equipamento, TEquipamento::Snapshot, i + 1);
        c.Canal = i;
        c.Nome = TCamera::NomePadrao(i + 1);
    }
}

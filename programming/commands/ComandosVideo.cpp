/*
 * Builds the video packets (board count, outputs, timings, active cameras and each extension's
 * camera) and the board-count edit that the editor calls. Each builder reads the working copy and
 * queues through Simples or Efetua. With the web flag, it then copies what it sent into the live
 * record. AlteraNumeroPlacasVideo changes the working copy first, checks capacity, and only then
 * calls the board builder with the web flag off.
 */
#include "programming/commands/ComandosVideo.h"

#include "programming/commands/Capacidade.h"

#include <algorithm>

using namespace Comandos;

// The board count goes out as plain decimal. With the web flag the camera count is copied too,
// since it is derived from the boards.
void EfeProgVideoNumeroPlacas(TContextoComandos& C, quint8 Web)
{
    const quint8 n = C.Edicao.fbNumPlacas;
    Simples(
        C, Web, 133, "Erro ao efetuar programação vídeo número de placas.", [&] { return QString::number(n); },
        [&] {
            // Zero boards chooses the disabling text; 3 boards reads "...alterado p/: 03".
            return n == 0 ? QStringLiteral("Video foi desativado")
                          : QStringLiteral("Número de placas vídeo foi alterado p/: ") + D2(n);
        },
        [](TRProgramacoes& v, const TRProgramacoes& e) {
            v.fbNumPlacas = e.fbNumPlacas;
            v.fbNumCameras = e.fbNumCameras;
        });
}

void EfeProgVideoNumeroSaidas(TContextoComandos& C, quint8 Web)
{
    const quint8 n = C.Edicao.fbNumSaidas;
    Simples(
        C, Web, 134, "Erro ao efetuar programação vídeo número de saídas.", [&] { return QString::number(n); },
        [&] { return QStringLiteral("Número de saídas vídeo foi alterado p/: ") + D2(n); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbNumSaidas = e.fbNumSaidas; });
}

void EfeProgVideoTempoChaveamento(TContextoComandos& C, quint8 Web)
{
    const quint16 n = C.Edicao.fbTempoChaveamento;
    Simples(
        C, Web, 135, "Erro ao efetuar programação video tempo de chaveamento.", [&] { return QString::number(n); },
        [&] { return QStringLiteral("Tempo de chaveamento de video foi aletrado p/: ") + D2(n); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbTempoChaveamento = e.fbTempoChaveamento; });
}

void EfeProgVideoTempoAmostragem(TContextoComandos& C, quint8 Web)
{
    const quint16 n = C.Edicao.fbTempoAmostragem;
    Simples(
        C, Web, 136, "Erro ao efetuar programação video tempo de amostragem.", [&] { return QString::number(n); },
        [&] { return QStringLiteral("Tempo de amostragem de video foi alterado p/: ") + D2(n); },
        [](TRProgramacoes& v, const TRProgramacoes& e) { v.fbTempoAmostragem = e.fbTempoAmostragem; });
}

void EfeProgVideoCamerasAtivadas(TContextoComandos& C, quint8 Camera, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação video cameras ativadas.\r\nErro: "), [&] {
        // The camera count is bounded by Pabx::CamerasUsadas, so foCameraAtiva is never indexed
        // past that limit.
        const int cameras = std::min<int>(C.Edicao.fbNumCameras, Pabx::CamerasUsadas);
        const int primeira = Camera == Camera::Todas ? 0 : Camera;
        // With Todas and 8 cameras the loop sends cameras 0 to 7; one camera sends just itself,
        // clamped to the last usable index; with Todas and 0 cameras ultima is -1 and nothing is
        // queued.
        const int ultima = Camera == Camera::Todas ? cameras - 1 : std::min<int>(Camera, Pabx::CamerasUsadas - 1);
        for (int c = primeira; c <= ultima; ++c) {
            const bool ativa = C.Edicao.foCameraAtiva[c] != 0;
            // Two-digit 1-based camera number, then 1 or 0; camera index 2 active gives "031".
            C.Armazena(137, D2(c + 1) + (ativa ? QStringLiteral("1") : QStringLiteral("0")),
                       QStringLiteral("Camera ") + D2(c + 1) + QStringLiteral(": ") + Ativada(ativa), Web);
        }
        // The whole array is copied, even when only one camera was sent.
        if (Web)
            C.Vivo().foCameraAtiva = C.Edicao.foCameraAtiva;
    });
}

void EfeProgVideoRamaisCameras(TContextoComandos& C, quint8 Camera, quint8 Web)
{
    Efetua(QStringLiteral("Erro ao efetuar programação video ramais das cameras.\r\nErro: "), [&] {
        const TNumeracao numeracao = C.Numeracao();
        const int ramais = std::min<int>(C.Edicao.fwNumRamais, Pabx::Ramais);
        for (int r = 0; r < ramais; ++r) {
            const quint8 cam = C.Edicao.Ramais[r].fbCamera;
            // With Todas, extensions without a camera (255) are skipped; with one camera, every
            // extension showing another camera is skipped.
            if (Camera == Camera::Todas ? cam == 255 : cam != Camera)
                continue;
            // The camera is shown 1-based: fbCamera 0 reads "01".
            const QString n = D2(cam + 1);
            C.Armazena(65, numeracao.RamalFixo(r) + n,
                       QStringLiteral("Camera do ramal ") + numeracao.RamalFlexivel(r) +
                           QStringLiteral(" foi alterada para: ") + n,
                       Web);
            if (Web)
                C.Vivo().Ramais[r].fbCamera = cam;
            // One camera stops at the first matching extension.
            if (Camera != Camera::Todas)
                break;
        }
    });
}

bool AlteraNumeroPlacasVideo(TContextoComandos& C, int Placas)
{
    TRProgramacoes& e = C.Edicao;
    // A count outside 0-10 or equal to the stored one answers false and queues nothing.
    if (Placas < 0 || Placas > 10 || Placas == e.fbNumPlacas)
        return false;
    const quint8 antes = e.fbNumPlacas;
    e.fbNumPlacas = static_cast<quint8>(Placas);
    // Four cameras per board: 3 boards give 12 cameras, set before the capacity check reads them.
    e.fbNumCameras = static_cast<quint8>(4 * Placas);
    bool enviado = false;
    // Zero boards always passes; any other count must pass ValidaCapacidade with the new counts in
    // place.
    if (Placas == 0 || ValidaCapacidade(e, 9)) {
        EfeProgVideoNumeroPlacas(C, 0);
        enviado = true;
    } else {
        // The PBX keeps its boards: so does the working copy.
        e.fbNumPlacas = antes;
    }
    // Recomputed from whatever board count remains, so a refused edit restores the camera count
    // too.
    e.fbNumCameras = static_cast<quint8>(4 * e.fbNumPlacas);
    // Outputs are reset only when the new count was queued.
    if (enviado)
        e.fbNumSaidas = 0;
    return enviado;
}
